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

// One part of the local time of `*time`, zero-filled to `width`; 0 when the conversion
// refuses the moment.
QUILLET_FORCE_INLINE int WriteDatePartAt(Times::DatePart part, int width, char* out,
                                         int outRemaining, const Int64* time) noexcept {
    if (outRemaining <= 0) return 0;
    // The expansion is the cache's epoch: the zone setting is compared once per expansion,
    // and at every call outside one.
    ExpansionState& state = ThisThreadsExpansion();
    if (state.localTime.Refresh(*time, state.numbers.active) ==
        Times::LocalTimeCache::Result::Refused) {
        return 0;
    }
    return detail::WriteDecimalWithin(state.localTime.parts[static_cast<int>(part)], width, true,
                                      out, outRemaining);
}

// The general writer, for any part and width.
int WriteDatePart(Times::DatePart part, int width, char* out, int outRemaining, const Int64* time);

// The fast path beside WriteDatePart, one function per row: the same body with the row's part
// and width as constants, which leave the decimal writer one case, and the kept conversion's
// path apart from the refreshing one, which alone needs a frame. TokenTables.
// EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily holds each row to WriteDatePart, and
// DatePart.StaysInsideTheRoomGiven and Layout.StaysInsideEveryBufferSize hold it at small
// rooms. They take a dispatch case's parameters as they stand (dispatch::Case), so that the
// case ends in a plain jump.
template <Times::DatePart kPart, int kWidth>
QUILLET_AS_DECLARED int WriteDatePartRefreshing(const char*, int, char* out, int outRemaining,
                                                const LoggingEvent*, const Int64* time) {
    return WriteDatePartAt(kPart, kWidth, out, outRemaining, time);
}

template <Times::DatePart kPart, int kWidth>
QUILLET_AS_DECLARED int WriteDatePartOf(const char* token, int length, char* out, int outRemaining,
                                        const LoggingEvent* event, const Int64* time) {
    const ExpansionState& state = ThisThreadsExpansion();
    if (!state.localTime.ServesWithoutCheck(*time, state.numbers.active)) [[unlikely]] {
        return WriteDatePartRefreshing<kPart, kWidth>(token, length, out, outRemaining, event,
                                                      time);
    }
    // A room of 0 gets nothing here too: the decimal writer's general path sees to it.
    return detail::WriteDecimalWithin(state.localTime.parts[static_cast<int>(kPart)], kWidth, true,
                                      out, outRemaining);
}

struct DatePartFamily {
    static constexpr const auto& kRows = kDatePartTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char*, int) {
        return WriteDatePartOf<kRows[I].part, kRows[I].width>(
            call.token, call.length, call.out, call.outRemaining, call.event, call.time);
    }
};

}  // namespace Quillet::Tokens
