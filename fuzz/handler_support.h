#pragma once

// Runs a token handler the two ways callers reach it: through PatternToString::Convert over a
// whole pattern, or called directly with one token and any room. Checks the invariants of
// both on two differently filled buffers.

#include "fuzz_support.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"

namespace quillet_fuzz {

// Field layout shared by the handler targets: room, mode, pattern (or the one token), then
// the target's own fields, then the context fields.
enum HandlerField : std::size_t { kRoom = 0, kMode = 1, kPattern = 2 };

// The calling thread's NDC top and MDC entry and a process-wide entry, from four fields
// starting at `first`; cleared again when the run ends.
class ContextFromFields {
  public:
    ContextFromFields(const Fields& fields, std::size_t first) {
        if (fields.Has(first)) Quillet::ThreadContext::Stack::Push(fields.Text(first));
        if (fields.Has(first + 1)) {
            Quillet::ThreadContext::Map::Set(fields.Text(first + 1), fields.Text(first + 2));
        }
        if (fields.Has(first + 3)) {
            Quillet::GlobalContext::Map::Set(fields.Text(first + 3), fields.Text(first + 4));
        }
    }
    ~ContextFromFields() {
        Quillet::ThreadContext::Stack::Clear();
        Quillet::ThreadContext::Map::Clear();
        Quillet::GlobalContext::Map::Clear();
    }
};

inline constexpr std::size_t kContextFields = 5;

// What a handler may write when called directly: within the room, leaving the NUL's byte.
inline void CheckHandlerWrote(const GuardedBuffer& buffer, int count) {
    FUZZ_CHECK(buffer.GuardsIntact());
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(buffer.size() == 0 ? count == 0 : count < buffer.size());
}

// A pattern whose text changes while it keeps its address (a caller's buffer used again)
// expands as a fresh copy of the new text does: nothing kept from the old text may show.
inline void CheckChangedInPlace(const std::string& source, ExactText& pattern, int room,
                                const Quillet::TokenHandler& handler) {
    const std::size_t at = source.size() / 2;
    pattern.data()[at] = source[at] == '{' ? '}' : '{';
    const ExactText fresh(std::string_view(pattern.data(), source.size()), true);

    GuardedBuffer changed(room, 0x00);
    GuardedBuffer copied(room, 0x00);
    const int changedCount =
        Quillet::PatternToString::Convert(pattern.data(), changed.data(), changed.size(), handler);
    const int copiedCount =
        Quillet::PatternToString::Convert(fresh.data(), copied.data(), copied.size(), handler);
    CheckWritten(changed, changedCount);
    CheckWritten(copied, copiedCount);
    CheckSameText(changed, changedCount, copied, copiedCount);
}

// Mode "d": the pattern field is one token closed by "}"; mode "u": the token is cut off by
// the end of the text, as the last token of a pattern without its "}"; anything else: the
// field is a whole pattern for Convert.
inline void RunHandler(const Fields& fields, const Quillet::TokenHandler& handler) {
    const int room = static_cast<int>(fields.NumberIn(kRoom, 0, 4096, 260));
    const std::string_view mode = fields.Text(kMode);
    const bool direct = mode == "d" || mode == "u";
    std::string_view text = fields.Text(kPattern);
    if (direct) text = text.substr(0, text.find('}'));

    std::string source(text);
    if (mode == "d") source += '}';
    ExactText pattern(source, true);
    const int tokenLength = static_cast<int>(text.size());

    GuardedBuffer first(room, 0x00);
    GuardedBuffer second(room, 0xFF);
    int counts[2] = {0, 0};
    GuardedBuffer* buffers[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        GuardedBuffer& out = *buffers[i];
        if (direct) {
            counts[i] = handler(pattern.data(), tokenLength, out.data(), out.size());
            CheckHandlerWrote(out, counts[i]);
        } else {
            counts[i] =
                Quillet::PatternToString::Convert(pattern.data(), out.data(), out.size(), handler);
            CheckWritten(out, counts[i]);
        }
    }
    CheckSameText(first, counts[0], second, counts[1]);
    if (!direct && !source.empty()) CheckChangedInPlace(source, pattern, room, handler);
}

}  // namespace quillet_fuzz
