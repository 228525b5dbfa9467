#pragma once

#include <string_view>

#include "format/integer_text.h"
#include "levels_time/local_time_cache.h"
#include "pattern/expansion_state.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_row.h"
#include "quillet/types.h"

// The date parts, which the date-part, layout and file-name handlers read from this table.
namespace Quillet::Tokens {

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

// A part of the local time, zero-filled to `kWidth` ("{$:d04}", "{$:d02}"; 0 is "{$:d}"), one
// writer per row: the row's part and width as constants, the kept conversion read in one
// compare, the digits written in place. TokenTables.
// EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily holds each row to WriteDatePart, and
// DatePart.StaysInsideTheRoomGiven and Layout.StaysInsideEveryBufferSize hold it at small
// rooms.
template <Times::DatePart kPart, int kWidth>
QUILLET_FORCE_INLINE void WriteDatePartOf(detail::BoundedOut& out, const TokenSpec&,
                                          const TokenSource& source) {
    const ExpansionState& state = ThisThreadsExpansion();
    const auto value = static_cast<std::uint32_t>(state.localTime.parts[static_cast<int>(kPart)]);
    if (kWidth > 0 && state.localTime.ServesWithoutCheck(*source.time, state.numbers.active) &&
        value < detail::kPowersOf10[kWidth] && static_cast<std::size_t>(kWidth) <= out.Room())
        [[likely]] {
        out.cursor += kWidth;
        detail::WriteDecimalDigitsExactly(out.cursor, value, kWidth);
        return;
    }
    WriteDatePartRefreshing<kPart, kWidth>(out, source.time);
}

// The row of a date part: its part and width, and its writer with them as constants.
template <Times::DatePart kPart, int kWidth>
constexpr TokenRow DateRow(std::string_view name, const char* about) noexcept {
    return {.name = name,
            .match = Match::Exactly,
            .tail = TailUse::Ignored,
            .write = WriteDatePartOf<kPart, kWidth>,
            .about = about,
            .part = kPart,
            .width = kWidth,
            .zeroFill = true};
}

inline constexpr TokenRow kDatePartTokens[] = {
    DateRow<Times::DatePart::Year, 4>("yyyy", "the year, four digits"),
    DateRow<Times::DatePart::Month, 2>("MM", "the month, two digits"),
    DateRow<Times::DatePart::Month, 0>("M", "the month"),
    DateRow<Times::DatePart::Day, 2>("dd", "the day, two digits"),
    DateRow<Times::DatePart::Day, 0>("d", "the day"),
    DateRow<Times::DatePart::Hour, 2>("HH", "the hour, two digits"),
    DateRow<Times::DatePart::Minute, 2>("mm", "the minute, two digits"),
    DateRow<Times::DatePart::Second, 2>("ss", "the second, two digits"),
};

struct DatePartFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::DatePart;  // the check's name
    static constexpr const auto& kRows = kDatePartTokens;
    static constexpr bool kEmptyIsWritten = false;
};

}  // namespace Quillet::Tokens
