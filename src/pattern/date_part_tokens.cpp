#include "pattern/date_part_tokens.h"

#include <ctime>

#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "platform/os.h"

namespace Quillet::Tokens {

namespace {

// Converts `seconds` anew under the zone setting in force; false when the conversion
// refuses the moment.
QUILLET_OUT_OF_LINE bool ConvertAnew(ExpansionState& state, Int64 seconds) noexcept {
    LocalTimeCache& cache = state.localTime;
    cache.valid = false;
    os::ReadZoneSetting(cache.zone);
    std::tm local{};
    if (!os::LocalTime(seconds, local)) return false;
    cache.parts[static_cast<int>(DatePart::Year)] = local.tm_year + 1900;
    cache.parts[static_cast<int>(DatePart::Month)] = local.tm_mon + 1;
    cache.parts[static_cast<int>(DatePart::Day)] = local.tm_mday;
    cache.parts[static_cast<int>(DatePart::Hour)] = local.tm_hour;
    cache.parts[static_cast<int>(DatePart::Minute)] = local.tm_min;
    cache.parts[static_cast<int>(DatePart::Second)] = local.tm_sec;
    cache.seconds = seconds;
    cache.checkedIn = state.active;
    // A setting that could not be read in full is never trusted again: each call converts.
    cache.valid = cache.zone.known;
    return true;
}

// The kept conversion serves if the zone setting is still the one it was made under;
// otherwise the moment is converted anew. False when the conversion refuses the moment.
bool RefreshLocalTime(ExpansionState& state, Int64 seconds) noexcept {
    LocalTimeCache& cache = state.localTime;
    if (!cache.valid || cache.seconds != seconds || !os::ZoneSettingUnchanged(cache.zone)) {
        return ConvertAnew(state, seconds);
    }
    cache.checkedIn = state.active;
    return true;
}

QUILLET_OUT_OF_LINE int WriteAfterRefresh(ExpansionState& state, DatePart part, int width,
                                          char* out, int outRemaining, Int64 seconds) {
    if (!RefreshLocalTime(state, seconds)) return 0;
    return WriteDecimal(state.localTime.parts[static_cast<int>(part)], width, true, out,
                        outRemaining);
}

struct DateToken {
    bool matched;
    DatePart part;
    int width;
};

constexpr DateToken kNoDateToken{false, DatePart::Year, 0};

DateToken MatchDoubled(char c) noexcept {
    switch (c) {
        case 'M':
            return {true, DatePart::Month, 2};
        case 'd':
            return {true, DatePart::Day, 2};
        case 'H':
            return {true, DatePart::Hour, 2};
        case 'm':
            return {true, DatePart::Minute, 2};
        case 's':
            return {true, DatePart::Second, 2};
        default:
            return kNoDateToken;
    }
}

// Every date token has an exact length: yyyy, MM M dd d HH mm ss.
DateToken MatchDateToken(const char* token, int tokenLength) noexcept {
    switch (tokenLength) {
        case 1:
            if (token[0] == 'M') return {true, DatePart::Month, 0};
            if (token[0] == 'd') return {true, DatePart::Day, 0};
            return kNoDateToken;
        case 2:
            return token[0] == token[1] ? MatchDoubled(token[0]) : kNoDateToken;
        case 4:
            return Is(token, tokenLength, "yyyy") ? DateToken{true, DatePart::Year, 4}
                                                  : kNoDateToken;
        default:
            return kNoDateToken;
    }
}

}  // namespace

const int* LocalTimeParts(ExpansionState& state, Int64 seconds) noexcept {
    const LocalTimeCache& cache = state.localTime;
    if (cache.valid && cache.seconds == seconds && state.active != 0 &&
        cache.checkedIn == state.active) {
        return cache.parts;
    }
    return RefreshLocalTime(state, seconds) ? state.localTime.parts : nullptr;
}

// The thread's last conversion serves again for the same second, so a layout's date parts
// and the events of one second convert once. The zone setting is checked once per expansion
// (every call outside one): a process that changes TZ and calls tzset gets the new zone's
// time from its next expansion on. The kept conversion needs no call beyond the record's
// lookup, which keeps every register, so this path saves none; the others take the
// out-of-line way.
int WriteDatePart(DatePart part, int width, char* out, int outRemaining, const Int64* time) {
    if (outRemaining <= 0) return 0;
    ExpansionState& state = ThisThreadsExpansion();
    const LocalTimeCache& cache = state.localTime;
    if (cache.valid && cache.seconds == *time && state.active != 0 &&
        cache.checkedIn == state.active) {
        return WriteDecimal(cache.parts[static_cast<int>(part)], width, true, out, outRemaining);
    }
    return WriteAfterRefresh(state, part, width, out, outRemaining, *time);
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

// A moment that the conversion refuses writes nothing for every date token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    if (tokenLength <= 0 || outRemaining <= 0) return 0;
    const Tokens::DateToken match = Tokens::MatchDateToken(token, tokenLength);
    if (!match.matched) return 0;
    return Tokens::WriteDatePart(match.part, match.width, out, outRemaining, time);
}

}  // namespace Quillet::Utility
