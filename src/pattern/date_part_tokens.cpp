#include "pattern/date_part_tokens.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os.h"
#include "quillet/buffer_formatter.h"

namespace Quillet::Utility {

namespace {

enum class DatePart { None, Year, Month, Day, Hour, Minute, Second };

struct DateToken {
    DatePart part = DatePart::None;
    const char* formatTemplate = nullptr;
};

DateToken MatchDoubled(char c) noexcept {
    switch (c) {
        case 'M':
            return {DatePart::Month, "{$:d02}"};
        case 'd':
            return {DatePart::Day, "{$:d02}"};
        case 'H':
            return {DatePart::Hour, "{$:d02}"};
        case 'm':
            return {DatePart::Minute, "{$:d02}"};
        case 's':
            return {DatePart::Second, "{$:d02}"};
        default:
            return {};
    }
}

// Every date token has an exact length: yyyy, MM M dd d HH mm ss.
DateToken MatchDateToken(const char* token, int tokenLength) noexcept {
    switch (tokenLength) {
        case 1:
            if (token[0] == 'M') return {DatePart::Month, "{$:d}"};
            if (token[0] == 'd') return {DatePart::Day, "{$:d}"};
            return {};
        case 2:
            return token[0] == token[1] ? MatchDoubled(token[0]) : DateToken{};
        case 4:
            if (std::memcmp(token, "yyyy", 4) == 0) return {DatePart::Year, "{$:d04}"};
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

// The last conversion of this thread. A layout asks for several parts of the same second, and
// consecutive events mostly share one, so most tokens need no conversion. The TZ value in
// force at the conversion is kept with it: a process that changes its zone (TZ and tzset)
// gets the new zone's time from the next call on.
struct LocalTimeCache {
    static constexpr int kZoneSize = 128;
    bool valid;
    bool zoneSet;
    Int64 seconds;
    std::tm local;
    char zone[kZoneSize];
};

thread_local LocalTimeCache tCache;

bool ZoneUnchanged(const LocalTimeCache& cache, const char* zone) noexcept {
    if (zone == nullptr) return !cache.zoneSet;
    return cache.zoneSet && std::strcmp(zone, cache.zone) == 0;
}

void Remember(LocalTimeCache& cache, Int64 seconds, const char* zone) noexcept {
    const std::size_t zoneLength = zone ? std::strlen(zone) : 0;
    // A zone too long to keep is not cached: every call then converts anew.
    cache.valid = zoneLength < LocalTimeCache::kZoneSize;
    if (!cache.valid) return;
    cache.seconds = seconds;
    cache.zoneSet = zone != nullptr;
    std::memcpy(cache.zone, zone ? zone : "", zoneLength + 1);
}

// The local time of `seconds`, or null when the conversion refuses the moment.
const std::tm* LocalTimeOf(Int64 seconds) noexcept {
    LocalTimeCache& cache = tCache;
    const char* zone = std::getenv("TZ");
    if (cache.valid && cache.seconds == seconds && ZoneUnchanged(cache, zone)) return &cache.local;
    cache.valid = false;
    if (!os::LocalTime(seconds, cache.local)) return nullptr;
    Remember(cache, seconds, zone);
    return &cache.local;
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
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.Format(match.formatTemplate, FieldOf(match.part, *local));
}

}  // namespace Quillet::Utility
