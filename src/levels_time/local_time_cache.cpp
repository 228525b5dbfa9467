#include "levels_time/local_time_cache.h"

#include "format/inlining.h"

namespace Quillet::Times {

// Out of line, since most calls keep.
QUILLET_OUT_OF_LINE LocalTimeCache::Result LocalTimeCache::ConvertAnew(
    Int64 moment, std::uint64_t epoch) noexcept {
    valid = false;
    ServeIn(epoch);
    os::ReadZoneSetting(zone);
    local = std::tm{};
    seconds = moment;
    if (!os::LocalTime(moment, local)) return Result::Refused;
    parts[static_cast<int>(DatePart::Year)] = local.tm_year + 1900;
    parts[static_cast<int>(DatePart::Month)] = local.tm_mon + 1;
    parts[static_cast<int>(DatePart::Day)] = local.tm_mday;
    parts[static_cast<int>(DatePart::Hour)] = local.tm_hour;
    parts[static_cast<int>(DatePart::Minute)] = local.tm_min;
    parts[static_cast<int>(DatePart::Second)] = local.tm_sec;
    // A setting that could not be read in full is never trusted again: each call converts.
    valid = zone.known;
    ServeIn(epoch);
    return Result::Converted;
}

}  // namespace Quillet::Times
