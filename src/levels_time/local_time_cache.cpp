#include "levels_time/local_time_cache.h"

#include "format/inlining.h"

namespace Quillet::Times {

namespace {

// Converts anew under the zone setting in force; out of line, since most calls keep.
QUILLET_OUT_OF_LINE LocalTimeCache::Result ConvertAnew(LocalTimeCache& cache, Int64 moment,
                                                       std::uint64_t epoch) noexcept {
    cache.valid = false;
    os::ReadZoneSetting(cache.zone);
    cache.local = std::tm{};
    cache.seconds = moment;
    cache.checkedIn = epoch;
    if (!os::LocalTime(moment, cache.local)) return LocalTimeCache::Result::Refused;
    cache.parts[static_cast<int>(DatePart::Year)] = cache.local.tm_year + 1900;
    cache.parts[static_cast<int>(DatePart::Month)] = cache.local.tm_mon + 1;
    cache.parts[static_cast<int>(DatePart::Day)] = cache.local.tm_mday;
    cache.parts[static_cast<int>(DatePart::Hour)] = cache.local.tm_hour;
    cache.parts[static_cast<int>(DatePart::Minute)] = cache.local.tm_min;
    cache.parts[static_cast<int>(DatePart::Second)] = cache.local.tm_sec;
    cache.valid = cache.zone.known;
    return LocalTimeCache::Result::Converted;
}

}  // namespace

LocalTimeCache::Result LocalTimeCache::Refresh(Int64 moment, std::uint64_t epoch) noexcept {
    if (ServesWithoutCheck(moment, epoch)) return Result::Kept;
    if (!valid || seconds != moment || !os::ZoneSettingUnchanged(zone)) {
        return ConvertAnew(*this, moment, epoch);
    }
    checkedIn = epoch;
    return Result::Kept;
}

}  // namespace Quillet::Times
