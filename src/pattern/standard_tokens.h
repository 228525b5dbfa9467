#pragma once

#include <string_view>

#include "format/bounded_out.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_row.h"
#include "pattern/token_tail.h"

// The standard tokens, which every handler that expands them reads from this table: the
// standard handler alone, the layout and the file-name handlers before their own tokens.
namespace Quillet::Tokens {

void WriteProcessId(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteGlobalValue(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
// The calling thread's value under the key, or the sample's, written from where it lies.
QUILLET_FORCE_INLINE void WriteThreadValue(detail::BoundedOut& out, const TokenSpec& spec,
                                           const TokenSource& source) {
    if (!spec.HasKey()) return;
    const std::string_view value =
        source.sample != nullptr
            ? source.sample->threadValue
            : ThreadContextView::MapValueOf(source.ThreadState(), spec.keyHash);
    out.Put(value.data(), value.size());
}

// The top through the engine, with the tail's spec template.
void WriteStackTopWithSpec(detail::BoundedOut& out, const TokenSpec& spec,
                           const TokenSource& source);

// The top of the calling thread's stack, or the sample's.
QUILLET_FORCE_INLINE std::string_view StackTopOf(const TokenSource& source) noexcept {
    if (source.sample != nullptr) return source.sample->stackTop;
    return ThreadContextView::StackTopOf(source.ThreadState());
}

QUILLET_FORCE_INLINE void WriteStackTop(detail::BoundedOut& out, const TokenSpec& spec,
                                        const TokenSource& source) {
    if (spec.tailLength != 0) return WriteStackTopWithSpec(out, spec, source);
    const std::string_view top = StackTopOf(source);
    out.Put(top.data(), top.size());
}
void WriteTab(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);

inline constexpr TokenRow kStandardTokens[] = {
    {.name = "ProcessID",
     .match = Match::Leading,
     .tail = TailUse::Ignored,
     .write = WriteProcessId,
     .about = "the process id"},
    {.name = "GlobalMap",
     .match = Match::Leading,
     .tail = TailUse::Key,
     .write = WriteGlobalValue,
     .about = "the process-wide context value under the key"},
    {.name = "MDC",
     .match = Match::Leading,
     .tail = TailUse::Key,
     .write = WriteThreadValue,
     .about = "the calling thread's context value under the key",
     .oneNameInFileName = true},
    {.name = "NDC",
     .match = Match::Leading,
     .tail = TailUse::Spec,
     .write = WriteStackTop,
     .about = "the top of the calling thread's diagnostic stack",
     .oneNameInFileName = true},
    {.name = "tab",
     .match = Match::Leading,
     .tail = TailUse::Ignored,
     .write = WriteTab,
     .about = "a tab character",
     .bare = true},
};

struct StandardFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::Standard;  // the check's name
    static constexpr const auto& kRows = kStandardTokens;
    static constexpr bool kEmptyIsWritten = false;
};

}  // namespace Quillet::Tokens
