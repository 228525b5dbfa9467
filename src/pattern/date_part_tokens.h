#pragma once

#include <string_view>

#include "format/integer_text.h"
#include "levels_time/local_time_cache.h"
#include "pattern/expansion_state.h"
#include "pattern/token_dispatch.h"
#include "quillet/types.h"

// The date parts, which the date-part, layout and file-name handlers read from this table.
namespace Quillet::Tokens {

// A part of the local time, zero-filled to `width` ("{$:d04}", "{$:d02}"; 0 is "{$:d}").
struct DatePartToken {
    std::string_view name;
    Match match;
    Times::DatePart part;
    int width;
    const char* about;  // what the token writes, for the pattern check
};

inline constexpr DatePartToken kDatePartTokens[] = {
    {"yyyy", Match::Exactly, Times::DatePart::Year, 4, "the year, four digits"},
    {"MM", Match::Exactly, Times::DatePart::Month, 2, "the month, two digits"},
    {"M", Match::Exactly, Times::DatePart::Month, 0, "the month"},
    {"dd", Match::Exactly, Times::DatePart::Day, 2, "the day, two digits"},
    {"d", Match::Exactly, Times::DatePart::Day, 0, "the day"},
    {"HH", Match::Exactly, Times::DatePart::Hour, 2, "the hour, two digits"},
    {"mm", Match::Exactly, Times::DatePart::Minute, 2, "the minute, two digits"},
    {"ss", Match::Exactly, Times::DatePart::Second, 2, "the second, two digits"},
};

// One part of the local time of `*time`, zero-filled to `width`; nothing when the conversion
// refuses the moment.
QUILLET_FORCE_INLINE void WriteDatePartAt(detail::BoundedOut& out, Times::DatePart part, int width,
                                          const Int64* time) noexcept {
    // The expansion is the cache's epoch: the zone setting is compared once per expansion,
    // and at every call outside one.
    ExpansionState& state = ThisThreadsExpansion();
    if (state.localTime.Refresh(*time, state.numbers.active) ==
        Times::LocalTimeCache::Result::Refused) {
        return;
    }
    const auto value = static_cast<std::uint32_t>(state.localTime.parts[static_cast<int>(part)]);
    detail::WriteDecimal(out, value, true, {width, true});
}

// The general writer, for any part and width.
void WriteDatePart(detail::BoundedOut& out, Times::DatePart part, int width, const Int64* time);

// The general path of one row, for a conversion to refresh, a value wider than the row's
// width or a room too small for it; out of line, as it alone needs a frame.
template <Times::DatePart kPart, int kWidth>
QUILLET_OUT_OF_LINE void WriteDatePartRefreshing(detail::BoundedOut& out, const Int64* time) {
    WriteDatePartAt(out, kPart, kWidth, time);
}

// The fast path beside WriteDatePart, one function per row: the row's part and width as
// constants, the kept conversion read in one compare, the digits written in place.
// TokenTables.EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily holds each row to
// WriteDatePart, and DatePart.StaysInsideTheRoomGiven and Layout.StaysInsideEveryBufferSize
// hold it at small rooms.
template <Times::DatePart kPart, int kWidth>
QUILLET_FORCE_INLINE void WriteDatePartOf(detail::BoundedOut& out, const Int64* time) {
    const ExpansionState& state = ThisThreadsExpansion();
    const auto value = static_cast<std::uint32_t>(state.localTime.parts[static_cast<int>(kPart)]);
    if (kWidth > 0 && state.localTime.ServesWithoutCheck(*time, state.numbers.active) &&
        value < detail::kPowersOf10[kWidth] && static_cast<std::size_t>(kWidth) <= out.Room())
        [[likely]] {
        out.cursor += kWidth;
        detail::WriteDecimalDigitsExactly(out.cursor, value, kWidth);
        return;
    }
    WriteDatePartRefreshing<kPart, kWidth>(out, time);
}

struct DatePartFamily {
    static constexpr const auto& kRows = kDatePartTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static void Write(detail::BoundedOut& out, const TokenCall& call, const char*, int) {
        WriteDatePartOf<kRows[I].part, kRows[I].width>(out, call.time);
    }
};

}  // namespace Quillet::Tokens
