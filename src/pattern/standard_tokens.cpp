#include "pattern/standard_tokens.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "format/template_writer.h"
#include "pattern/tail_template.h"
#include "platform/os.h"
#include "quillet/thread_context.h"
#include "services/thread_context_view.h"

namespace Quillet::Tokens {

namespace {

using detail::BoundedOut;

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

void PutView(BoundedOut& out, std::string_view text) noexcept {
    out.Put(text.data(), text.size());
}

template <class Context>
QUILLET_FORCE_INLINE void WriteGlobalValueFrom(BoundedOut& out, const Context& context,
                                               const char* tail, int tailLength) {
    std::string_view key;
    if (!ReadContextKey(tail, tailLength, key)) return;
    // Written while the map's reader lock is held, from where the value lies: no copy.
    context.WithGlobalValue(
        KeyHash(key),
        [](std::string_view value, void* data) {
            PutView(*static_cast<BoundedOut*>(data), value);
            return 0;
        },
        &out);
}

template <class Context>
QUILLET_FORCE_INLINE void WriteThreadValueFrom(BoundedOut& out, const Context& context,
                                               const char* tail, int tailLength) {
    std::string_view key;
    if (!ReadContextKey(tail, tailLength, key)) return;
    // Only this thread reaches its own map, so its value is written from where it lies.
    PutView(out, context.ThreadValue(KeyHash(key)));
}

template <class Context>
QUILLET_OUT_OF_LINE void WriteStackTopWithSpec(BoundedOut& out, const Context& context,
                                               const char* tail, int tailLength) {
    const SpecTemplate spec(tail, tailLength);
    if (!spec.IsUsable()) return;
    // The top as a text argument that refers to the entry itself; an empty stack is the empty
    // text, not a null one (which the engine writes as "null").
    const std::string_view top = context.StackTop();
    const detail::FormatArg argument = detail::MakeTextArg(
        detail::ArgKind::Text, top.empty() ? "" : top.data(), detail::ClampLength(top.size()));
    detail::WriteTemplateOn(out, spec.Text(), &argument, 1);
}

// The plain top is written directly, and the engine's frame stays on the other path; the
// stack is mostly empty, and then the thread's state is not reached at all.
template <class Context>
QUILLET_FORCE_INLINE void WriteStackTopFrom(BoundedOut& out, const Context& context,
                                            const char* tail, int tailLength) {
    if (tailLength != 0) return WriteStackTopWithSpec(out, context, tail, tailLength);
    PutView(out, context.StackTop());
}

}  // namespace

QUILLET_OUT_OF_LINE void WriteProcessId(BoundedOut& out, const char*, int) {
    detail::WriteDecimal(out, static_cast<std::uint32_t>(os::ProcessId()), false, {0, false});
}

QUILLET_OUT_OF_LINE void WriteGlobalValue(BoundedOut& out, const char* tail, int tailLength) {
    WriteGlobalValueFrom(out, ThisThreadsContext{}, tail, tailLength);
}

QUILLET_OUT_OF_LINE void WriteThreadValue(BoundedOut& out, const char* tail, int tailLength) {
    WriteThreadValueFrom(out, ThisThreadsContext{}, tail, tailLength);
}

QUILLET_OUT_OF_LINE void WriteStackTop(BoundedOut& out, const char* tail, int tailLength) {
    WriteStackTopFrom(out, ThisThreadsContext{}, tail, tailLength);
}

QUILLET_OUT_OF_LINE void WriteTab(BoundedOut& out, const char*, int) {
    out.PutChar('\t');
}

void WriteGlobalSample(BoundedOut& out, const ContextSample& context, const char* tail,
                       int tailLength) {
    WriteGlobalValueFrom(out, SampledContext{context}, tail, tailLength);
}

void WriteThreadSample(BoundedOut& out, const ContextSample& context, const char* tail,
                       int tailLength) {
    WriteThreadValueFrom(out, SampledContext{context}, tail, tailLength);
}

void WriteStackTopSample(BoundedOut& out, const ContextSample& context, const char* tail,
                         int tailLength) {
    WriteStackTopFrom(out, SampledContext{context}, tail, tailLength);
}

}  // namespace Quillet::Tokens
