#include "pattern/standard_tokens.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/tail_template.h"
#include "platform/os.h"
#include "quillet/buffer_formatter.h"
#include "quillet/thread_context.h"
#include "services/thread_context_view.h"

namespace Quillet::Tokens {

namespace {

int WriteValue(std::string_view text, char* out, int outRemaining) {
    return detail::WriteWithin(out, outRemaining,
                               [text](detail::BoundedOut& o) { o.Put(text.data(), text.size()); });
}

// The context the handlers read: the calling thread's own and the process-wide map.
struct ThisThreadsContext {
    static std::string_view StackTop() noexcept { return ThreadContextView::StackTop(); }
    static std::string_view ThreadValue(std::uint64_t keyHash) noexcept {
        return ThreadContextView::MapValue(keyHash);
    }
    static int WithGlobalValue(std::uint64_t keyHash, int (*use)(std::string_view, void*),
                               void* data) {
        return GlobalContextView::WithValue(keyHash, use, data);
    }
};

// The values of a sample under every key.
struct SampledContext {
    const ContextSample& sample;
    std::string_view StackTop() const noexcept { return sample.stackTop; }
    std::string_view ThreadValue(std::uint64_t) const noexcept { return sample.threadValue; }
    int WithGlobalValue(std::uint64_t, int (*use)(std::string_view, void*), void* data) const {
        return use(sample.globalValue, data);
    }
};

template <class Context>
QUILLET_FORCE_INLINE int WriteGlobalValueFrom(const Context& context, const char* tail,
                                              int tailLength, char* out, int outRemaining) {
    std::string_view key;
    if (!ReadContextKey(tail, tailLength, key)) return 0;
    // Written while the map's reader lock is held, from where the value lies: no copy.
    struct Target {
        char* out;
        int outRemaining;
    } target{out, outRemaining};
    return context.WithGlobalValue(
        KeyHash(key),
        [](std::string_view value, void* data) {
            const auto* to = static_cast<const Target*>(data);
            return WriteValue(value, to->out, to->outRemaining);
        },
        &target);
}

template <class Context>
QUILLET_FORCE_INLINE int WriteThreadValueFrom(const Context& context, const char* tail,
                                              int tailLength, char* out, int outRemaining) {
    std::string_view key;
    if (!ReadContextKey(tail, tailLength, key)) return 0;
    // Only this thread reaches its own map, so its value is written from where it lies.
    return WriteValue(context.ThreadValue(KeyHash(key)), out, outRemaining);
}

template <class Context>
QUILLET_OUT_OF_LINE int WriteStackTopWithSpec(const Context& context, const char* tail,
                                              int tailLength, char* out, int outRemaining) {
    const SpecTemplate spec(tail, tailLength);
    if (!spec.IsUsable()) return 0;
    // The top as a text argument that refers to the entry itself; an empty stack is the empty
    // text, not a null one (which the engine writes as "null").
    const std::string_view top = context.StackTop();
    const detail::FormatArg argument = detail::MakeTextArg(
        detail::ArgKind::Text, top.empty() ? "" : top.data(), detail::ClampLength(top.size()));
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.FormatList(spec.Text(), &argument, 1);
}

// The plain top is written directly, and the engine's frame stays on the other path; the
// stack is mostly empty, and then the thread's state is not reached at all.
template <class Context>
QUILLET_FORCE_INLINE int WriteStackTopFrom(const Context& context, const char* tail, int tailLength,
                                           char* out, int outRemaining) {
    if (tailLength != 0) return WriteStackTopWithSpec(context, tail, tailLength, out, outRemaining);
    const std::string_view top = context.StackTop();
    if (top.empty() && outRemaining > 0) {
        *out = '\0';
        return 0;
    }
    return WriteValue(top, out, outRemaining);
}

}  // namespace

QUILLET_OUT_OF_LINE int WriteProcessId(const char*, int, char* out, int outRemaining) {
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.Format("{$}", os::ProcessId());
}

QUILLET_OUT_OF_LINE int WriteGlobalValue(const char* tail, int tailLength, char* out,
                                         int outRemaining) {
    return WriteGlobalValueFrom(ThisThreadsContext{}, tail, tailLength, out, outRemaining);
}

QUILLET_OUT_OF_LINE int WriteThreadValue(const char* tail, int tailLength, char* out,
                                         int outRemaining) {
    return WriteThreadValueFrom(ThisThreadsContext{}, tail, tailLength, out, outRemaining);
}

QUILLET_OUT_OF_LINE int WriteStackTop(const char* tail, int tailLength, char* out,
                                      int outRemaining) {
    return WriteStackTopFrom(ThisThreadsContext{}, tail, tailLength, out, outRemaining);
}

// Without room for the tab the buffer is left as it was, not even a NUL written
// (StandardTokensDirect.WriteNothingWithoutRoom).
QUILLET_OUT_OF_LINE int WriteTab(const char*, int, char* out, int outRemaining) {
    if (outRemaining < 2) return 0;
    return WriteValue("\t", out, outRemaining);
}

int WriteGlobalSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                      int outRemaining) {
    return WriteGlobalValueFrom(SampledContext{context}, tail, tailLength, out, outRemaining);
}

int WriteThreadSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                      int outRemaining) {
    return WriteThreadValueFrom(SampledContext{context}, tail, tailLength, out, outRemaining);
}

int WriteStackTopSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                        int outRemaining) {
    return WriteStackTopFrom(SampledContext{context}, tail, tailLength, out, outRemaining);
}

}  // namespace Quillet::Tokens
