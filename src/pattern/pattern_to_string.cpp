#include "quillet/pattern.h"

#include <functional>

#include "format/bounded_out.h"
#include "format/inlining.h"
#include "pattern/expansion_cursor.h"
#include "pattern/expansion_state.h"
#include "pattern/pattern_scanner.h"
#include "pattern/pattern_shape.h"

namespace Quillet {

PatternToString& PatternToString::operator=(const PatternToString&) {
    return *this;
}
PatternToString& PatternToString::operator=(PatternToString&&) noexcept {
    return *this;
}

namespace {

// A callable passed directly; the template overload has turned a null function into an empty
// TokenHandler already.
struct DirectHandler {
    detail::HandlerCall call;
    void* handler;

    int operator()(const char* token, int tokenLength, char* out, int outRemaining) const {
        return call(token, tokenLength, out, outRemaining, handler);
    }
};

bool IsEmpty(const TokenHandler& handler) noexcept {
    return !handler;
}
bool IsEmpty(const DirectHandler&) noexcept {
    return false;
}

using detail::BoundedOut;

[[noreturn]] void ThrowForEmptyHandler(BoundedOut& line) {
    line.Finish();
    throw std::bad_function_call();
}

// Scans the pattern, noting its shape on the way: the general path, which ExpandByShape must
// equal (pattern_shape_test). Once the pattern has outgrown a shape, the recorder is no longer
// called. Out of line, so that the shape's path keeps its registers.
template <class Handler>
QUILLET_OUT_OF_LINE int ExpandByWalk(const char* pattern, char* out, int size, Handler& handler,
                                     Tokens::PatternShape* slot) {
    BoundedOut line = BoundedOut::Over(out, size);
    if (pattern == nullptr) return line.Finish();  // the empty pattern
    Tokens::ShapeRecorder recorder(slot, pattern);
    bool recording = recorder.IsRecording();
    const char* p = pattern;
    Tokens::ScannedToken scanned{};
    for (;;) {
        const bool found = Tokens::ScanToken(p, scanned);
        line.Put(scanned.run, static_cast<std::size_t>(scanned.open - scanned.run));
        if (!found) break;
        if (IsEmpty(handler)) ThrowForEmptyHandler(line);
        const int tokenLength = Tokens::CountWithin(scanned.token, scanned.close);
        if (recording) recording = recorder.Add(scanned.token, tokenLength);
        Tokens::CallHandlerAt(line, handler, scanned.token, tokenLength);
        if (!scanned.IsClosed()) {  // an unclosed "{" takes the rest of the pattern as its token
            if (recording) recorder.End(scanned.close, true);
            return line.Finish();
        }
        p = scanned.Rest();
    }
    if (recording) recorder.End(scanned.open, false);
    return line.Finish();
}

// The handler as the shape's walk holds it: a direct one by value, so that its function and
// callable stay in registers across the calls, any other by reference.
DirectHandler Held(const DirectHandler& handler) noexcept {
    return handler;
}
TokenHandler& Held(TokenHandler& handler) noexcept {
    return handler;
}

// Literal text that fits whole; most runs of a layout are one separator.
QUILLET_FORCE_INLINE void CopyWhole(char* at, const char* run, int length) noexcept {
    if (length == 1) [[likely]] {
        *at = *run;
        return;
    }
    detail::CopyBlock(at, run, static_cast<std::size_t>(length));
}

// The fast path beside ExpandByWalk: the same expansion from the pattern's shape, the handler
// seeing the same tokens, in the same order, with the same room (pattern_shape_test proves
// the two equal). A run that fits whole, as nearly all do, is copied without the cut's
// arithmetic; the shape's pointers and the handler stay in registers across the calls.
// Layout.StaysInsideEveryBufferSize expands B2's layout at every room, through the cut too.
template <class Handler>
QUILLET_OUT_OF_LINE int ExpandByShape(const Tokens::PatternShape& shape, const char* pattern,
                                      char* out, int size, Handler& handler) {
    BoundedOut line = BoundedOut::Over(out, size);
    const Tokens::PatternShape::Token* token = shape.tokens;
    const Tokens::PatternShape::Token* const end = shape.tokens + shape.tokenCount;
    if (token != end && IsEmpty(handler)) {
        line.Put(pattern, token->runLength);
        ThrowForEmptyHandler(line);
    }
    decltype(auto) call = Held(handler);
    for (; token != end; ++token) {
        const std::size_t length = token->runLength;
        if (length <= line.Room()) [[likely]] {
            CopyWhole(line.cursor, token->run, static_cast<int>(length));
            line.cursor += length;
        } else {
            line.Put(token->run, length);
        }
        Tokens::CallHandlerAt(line, call, token->token, token->length);
    }
    if (!shape.lastUnclosed) {
        line.Put(pattern + shape.tailStart,
                 static_cast<std::size_t>(shape.length - shape.tailStart));
    }
    return line.Finish();
}

// A handler that expands a pattern itself walks it: the shapes serve the outermost
// expansion, which may still be reading one.
template <class Handler>
int Expand(const char* pattern, char* out, int outSize, Handler& handler) {
    if (outSize <= 0) return 0;
    const Tokens::ExpansionScope expansion;
    Tokens::PatternShape* slot = expansion.IsOutermost()
                                     ? &Tokens::ShapeSlotFor(expansion.State().shapes, pattern)
                                     : nullptr;
    if (slot != nullptr && Tokens::KeepsShapeOf(*slot, pattern)) {
        return ExpandByShape(*slot, pattern, out, outSize, handler);
    }
    return ExpandByWalk(pattern, out, outSize, handler, slot);
}

}  // namespace

int PatternToString::Convert(const char* pattern, char* out, int outSize, TokenHandler handler) {
    return Expand(pattern, out, outSize, handler);
}

int PatternToString::ConvertCalling(const char* pattern, char* out, int outSize,
                                    detail::HandlerCall call, void* handler) {
    DirectHandler direct{call, handler};
    return Expand(pattern, out, outSize, direct);
}

}  // namespace Quillet
