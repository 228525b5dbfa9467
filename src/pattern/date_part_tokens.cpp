#include "pattern/date_part_tokens.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "pattern/expansion_state.h"
#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "platform/os.h"

namespace Quillet::Utility {

namespace {

enum class DatePart { None, Year, Month, Day, Hour, Minute, Second };

// The part and its width: "{$:d04}" and "{$:d02}" fill with zeros, "{$:d}" has no width.
struct DateToken {
    DatePart part = DatePart::None;
    int width = 0;
};

DateToken MatchDoubled(char c) noexcept {
    switch (c) {
        case 'M':
            return {DatePart::Month, 2};
        case 'd':
            return {DatePart::Day, 2};
        case 'H':
            return {DatePart::Hour, 2};
        case 'm':
            return {DatePart::Minute, 2};
        case 's':
            return {DatePart::Second, 2};
        default:
            return {};
    }
}

// Every date token has an exact length: yyyy, MM M dd d HH mm ss.
DateToken MatchDateToken(const char* token, int tokenLength) noexcept {
    switch (tokenLength) {
        case 1:
            if (token[0] == 'M') return {DatePart::Month, 0};
            if (token[0] == 'd') return {DatePart::Day, 0};
            return {};
        case 2:
            return token[0] == token[1] ? MatchDoubled(token[0]) : DateToken{};
        case 4:
            if (token[0] == 'y' && token[1] == 'y' && token[2] == 'y' && token[3] == 'y') {
                return {DatePart::Year, 4};
            }
            return {};
        default:
            return {};
    }
}

int FieldOf(DatePart part, const std::tm& local) noexcept {
    switch (part) {
        case DatePart::Year:
            return local.tm_year + 1900;
        case DatePart::Month:
            return local.tm_mon + 1;
        case DatePart::Day:
            return local.tm_mday;
        case DatePart::Hour:
            return local.tm_hour;
        case DatePart::Minute:
            return local.tm_min;
        case DatePart::Second:
            return local.tm_sec;
        case DatePart::None:
            break;
    }
    return 0;
}

// Converts `seconds` anew under the zone setting in force; null when the conversion refuses
// the moment.
QUILLET_OUT_OF_LINE const std::tm* ConvertAnew(Tokens::ExpansionState& state,
                                               Int64 seconds) noexcept {
    Tokens::LocalTimeCache& cache = state.localTime;
    cache.valid = false;
    os::ReadZoneSetting(cache.zone);
    if (!os::LocalTime(seconds, cache.local)) return nullptr;
    cache.seconds = seconds;
    cache.checkedIn = state.active;
    // A setting that could not be read in full is never trusted again: each call converts.
    cache.valid = cache.zone.known;
    return &cache.local;
}

// The kept conversion, if the zone setting is still the one it was made under.
QUILLET_OUT_OF_LINE const std::tm* CheckZone(Tokens::ExpansionState& state,
                                             Int64 seconds) noexcept {
    Tokens::LocalTimeCache& cache = state.localTime;
    if (!os::ZoneSettingUnchanged(cache.zone)) return ConvertAnew(state, seconds);
    cache.checkedIn = state.active;
    return &cache.local;
}

// The local time of `seconds`, or null when the conversion refuses the moment. The thread's
// last conversion serves again for the same second, so a layout's date parts and the events
// of one second convert once. The zone setting is checked once per expansion (every call
// outside one): a process that changes TZ and calls tzset gets the new zone's time from its
// next expansion on.
const std::tm* LocalTimeOf(Int64 seconds) noexcept {
    Tokens::ExpansionState& state = Tokens::ThisThreadsExpansion();
    const Tokens::LocalTimeCache& cache = state.localTime;
    if (!cache.valid || cache.seconds != seconds) return ConvertAnew(state, seconds);
    if (state.active != 0 && cache.checkedIn == state.active) return &cache.local;
    return CheckZone(state, seconds);
}

}  // namespace

// A moment that the conversion refuses writes nothing for every date token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    if (tokenLength <= 0 || outRemaining <= 0) return 0;
    const DateToken match = MatchDateToken(token, tokenLength);
    if (match.part == DatePart::None) return 0;
    const std::tm* local = LocalTimeOf(*time);
    if (local == nullptr) return 0;
    return Tokens::WriteDecimal(FieldOf(match.part, *local), match.width, true, out, outRemaining);
}

}  // namespace Quillet::Utility
