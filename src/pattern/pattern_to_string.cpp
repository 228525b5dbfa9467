#include "quillet/pattern.h"

#include <functional>

#include "format/bounded_out.h"
#include "pattern/expansion_state.h"
#include "pattern/pattern_shape.h"
#include "pattern/token_text.h"

namespace Quillet {

PatternToString& PatternToString::operator=(const PatternToString&) {
    return *this;
}
PatternToString& PatternToString::operator=(PatternToString&&) noexcept {
    return *this;
}

namespace {

// The scanner's place in the output: `room` counts the bytes still free, the NUL's included,
// so at most `room` - 1 characters may still be written.
struct Output {
    char* at;
    int room;
    int count;

    void Advance(int written) noexcept {
        // A handler's result never moves the scanner past the room it was given.
        if (written < 0) written = 0;
        if (written > room - 1) written = room - 1;
        at += written;
        room -= written;
        count += written;
    }

    // Literal text, cut where the room ends.
    void CopyRun(const char* run, int length) noexcept {
        const int fits = length < room - 1 ? length : room - 1;
        if (fits <= 0) return;
        detail::CopyBlock(at, run, static_cast<std::size_t>(fits));
        at += fits;
        room -= fits;
        count += fits;
    }
};

// A callable passed directly; the template overload has turned a null function into an empty
// TokenHandler already.
struct DirectHandler {
    PatternToString::HandlerCall call;
    void* handler;

    int operator()(const char* token, int tokenLength, char* out, int outRemaining) const {
        return call(handler, token, tokenLength, out, outRemaining);
    }
};

bool IsEmpty(const TokenHandler& handler) noexcept {
    return !handler;
}
bool IsEmpty(const DirectHandler&) noexcept {
    return false;
}

int TextLength(const char* begin, const char* end) noexcept {
    return static_cast<int>(end - begin);
}

// Runs and tokens are short: a plain loop beats a library search here.
const char* FindOrEnd(const char* p, char wanted) noexcept {
    while (*p != '\0' && *p != wanted)
        ++p;
    return p;
}

// Walks the pattern character by character, noting its shape on the way.
template <class Handler>
int ExpandByWalk(const char* pattern, Output& output, Handler& handler,
                 Tokens::ShapeRecorder recorder) {
    const char* p = pattern;
    while (*p != '\0') {
        if (*p != '{') {
            const char* runEnd = FindOrEnd(p, '{');
            output.CopyRun(p, TextLength(p, runEnd));
            p = runEnd;
            continue;
        }
        const char* token = p + 1;
        const char* close = FindOrEnd(token, '}');
        if (IsEmpty(handler)) {
            *output.at = '\0';
            throw std::bad_function_call();
        }
        const int tokenLength = TextLength(token, close);
        recorder.Add(token, tokenLength);
        output.Advance(handler(token, tokenLength, output.at, output.room));
        if (*close == '\0') {  // an unclosed "{" takes the rest of the pattern as its token
            recorder.End(close, true);
            *output.at = '\0';
            return output.count;
        }
        p = close + 1;
    }
    recorder.End(p, false);
    *output.at = '\0';
    return output.count;
}

// Literal text at `at`, cut so that the NUL still fits; returns the characters copied.
inline int CopyRunAt(char* at, int room, const char* run, int length) noexcept {
    const int fits = length < room - 1 ? length : room - 1;
    if (fits <= 0) return 0;
    detail::CopyBlock(at, run, static_cast<std::size_t>(fits));
    return fits;
}

[[noreturn]] void ThrowForEmptyHandler(char* at) {
    *at = '\0';
    throw std::bad_function_call();
}

// The same expansion from the pattern's shape: the handler sees the same tokens, in the same
// order, with the same room. The cursor lives in locals, so that it stays in registers
// across the handler calls.
template <class Handler>
int ExpandByShape(const Tokens::PatternShape& shape, const char* pattern, Output& output,
                  Handler& handler) {
    char* const begin = output.at;
    char* at = begin;
    int room = output.room;
    const Tokens::PatternShape::Token* token = shape.tokens;
    const Tokens::PatternShape::Token* const end = shape.tokens + shape.tokenCount;
    if (token != end && IsEmpty(handler)) {
        ThrowForEmptyHandler(at + CopyRunAt(at, room, pattern, token->runLength));
    }
    for (; token != end; ++token) {
        const int copied = CopyRunAt(at, room, pattern + token->runStart, token->runLength);
        at += copied;
        room -= copied;
        int written = handler(pattern + token->start, token->length, at, room);
        // A handler's result never moves the cursor past the room it was given.
        if (static_cast<unsigned>(written) >= static_cast<unsigned>(room)) {
            written = written < 0 ? 0 : room - 1;
        }
        at += written;
        room -= written;
    }
    if (!shape.lastUnclosed) {
        at += CopyRunAt(at, room, pattern + shape.tailStart, shape.length - shape.tailStart);
    }
    *at = '\0';
    return static_cast<int>(at - begin);
}

// A handler that expands a pattern itself walks it: the shapes serve the outermost
// expansion, which may still be reading one.
template <class Handler>
int Expand(const char* pattern, char* out, int outSize, Handler& handler) {
    if (outSize <= 0) return 0;
    const Tokens::ExpansionScope expansion;
    Output output{out, outSize, 0};
    Tokens::PatternShape* slot = expansion.IsOutermost()
                                     ? &Tokens::ShapeSlotFor(expansion.State().shapes, pattern)
                                     : nullptr;
    if (slot != nullptr && Tokens::KeepsShapeOf(*slot, pattern)) {
        return ExpandByShape(*slot, pattern, output, handler);
    }
    return ExpandByWalk(pattern, output, handler, Tokens::ShapeRecorder(slot, pattern));
}

}  // namespace

int PatternToString::Convert(const char* pattern, char* out, int outSize, TokenHandler handler) {
    return Expand(pattern, out, outSize, handler);
}

int PatternToString::ConvertCalling(const char* pattern, char* out, int outSize, HandlerCall call,
                                    void* handler) {
    DirectHandler direct{call, handler};
    return Expand(pattern, out, outSize, direct);
}

}  // namespace Quillet
