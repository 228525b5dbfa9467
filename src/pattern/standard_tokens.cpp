#include "pattern/standard_tokens.h"

#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/tail_template.h"
#include "platform/os.h"
#include "quillet/buffer_formatter.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "services/thread_context_view.h"

namespace Quillet::Tokens {

namespace {

// The context key stands behind one separator (":" by convention), up to the end of the
// token. An empty key asks no map.
bool ContextKey(const char* tail, int tailLength, std::string_view& key) {
    if (tailLength <= 1) return false;
    key = std::string_view(tail + 1, static_cast<std::size_t>(tailLength - 1));
    return true;
}

int WriteValue(std::string_view text, char* out, int outRemaining) {
    return detail::WriteWithin(out, outRemaining,
                               [text](detail::BoundedOut& o) { o.Put(text.data(), text.size()); });
}

}  // namespace

QUILLET_OUT_OF_LINE int WriteProcessId(const char*, int, char* out, int outRemaining) {
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.Format("{$}", os::ProcessId());
}

QUILLET_OUT_OF_LINE int WriteGlobalValue(const char* tail, int tailLength, char* out,
                                         int outRemaining) {
    std::string_view key;
    if (!ContextKey(tail, tailLength, key)) return 0;
    // Written while the map's reader lock is held, from where the value lies: no copy.
    struct Target {
        char* out;
        int outRemaining;
    } target{out, outRemaining};
    return GlobalContextView::WithValue(
        KeyHash(key),
        [](std::string_view value, void* data) {
            const auto* to = static_cast<const Target*>(data);
            return WriteValue(value, to->out, to->outRemaining);
        },
        &target);
}

QUILLET_OUT_OF_LINE int WriteThreadValue(const char* tail, int tailLength, char* out,
                                         int outRemaining) {
    std::string_view key;
    if (!ContextKey(tail, tailLength, key)) return 0;
    // Only this thread reaches its own map, so its value is written from where it lies.
    return WriteValue(ThreadContextView::MapValue(KeyHash(key)), out, outRemaining);
}

namespace {

QUILLET_OUT_OF_LINE int WriteStackTopWithSpec(const char* tail, int tailLength, char* out,
                                              int outRemaining) {
    const SpecTemplate spec(tail, tailLength);
    if (!spec.IsUsable()) return 0;
    // The top as a text argument that refers to the entry itself; an empty stack is the empty
    // text, not a null one (which the engine writes as "null").
    const std::string_view top = ThreadContextView::StackTop();
    const detail::FormatArg argument = detail::MakeTextArg(
        detail::ArgKind::Text, top.empty() ? "" : top.data(), detail::ClampLength(top.size()));
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.FormatList(spec.Text(), &argument, 1);
}

}  // namespace

// The plain top is written directly, and the engine's frame stays on the other path; the
// stack is mostly empty, and then the thread's state is not reached at all.
QUILLET_OUT_OF_LINE int WriteStackTop(const char* tail, int tailLength, char* out,
                                      int outRemaining) {
    if (tailLength != 0) return WriteStackTopWithSpec(tail, tailLength, out, outRemaining);
    const std::string_view top = ThreadContextView::StackTop();
    if (top.empty() && outRemaining > 0) {
        *out = '\0';
        return 0;
    }
    return WriteValue(top, out, outRemaining);
}

// Without room for the tab the buffer is left as it was, not even a NUL written
// (StandardTokensDirect.WriteNothingWithoutRoom).
QUILLET_OUT_OF_LINE int WriteTab(const char*, int, char* out, int outRemaining) {
    if (outRemaining < 2) return 0;
    return WriteValue("\t", out, outRemaining);
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

int OnToken_Standard(const char* token, int tokenLength, char* out, int outRemaining) {
    const Tokens::TokenCall call{token, tokenLength, out, outRemaining, nullptr, nullptr};
    return Tokens::Dispatch<0, Tokens::StandardFamily>(call);
}

}  // namespace Quillet::Utility
