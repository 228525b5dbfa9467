#pragma once

#include <cstdint>
#include <ctime>

#include "platform/os.h"
#include "quillet/types.h"

namespace Quillet::Times {

// The parts of a local time that the date tokens write, in the order of LocalTimeCache::parts.
enum class DatePart { Year, Month, Day, Hour, Minute, Second };
inline constexpr int kDatePartCount = 6;

// A thread's last local-time conversion, kept with the zone setting in force when it was made.
// Plain data, so that a thread-local one needs no construction guard.
//
// The rule for noticing a zone change: the kept conversion serves the same second again only
// while the zone setting it was made under is unchanged (os::ZoneSettingUnchanged), and a
// setting that could not be read in full is never trusted: every call converts anew. Each
// call compares the setting, except within one epoch: a caller that converts many times in a
// short span (the date tokens of one pattern expansion) numbers the span, and the setting is
// compared once per number. Epoch 0 compares at every call (the diagnostic log's lines, and
// date tokens outside an expansion).
struct LocalTimeCache {
    enum class Result { Kept, Converted, Refused };

    bool valid;
    Int64 seconds;
    // The epoch in which the kept conversion serves without a check: the one in which the
    // setting was last compared, when the conversion is valid and the epoch is not 0. Kept
    // complemented, so that the zeros of a fresh record serve in no epoch (~0 is no epoch's
    // number), and one compare tells all three.
    std::uint64_t servesInComplement;
    std::tm local;  // as the conversion left it, when it refused the moment
    int parts[kDatePartCount];
    os::ZoneSetting zone;

    // True when the kept conversion serves `moment` without comparing the zone setting: it is
    // of that second and the setting has been compared already in this (non-zero) epoch.
    // Both compares in one test: a single branch on the date tokens' path.
    bool ServesWithoutCheck(Int64 moment, std::uint64_t epoch) const noexcept {
        return ((servesInComplement ^ ~epoch) |
                (static_cast<std::uint64_t>(seconds) ^ static_cast<std::uint64_t>(moment))) == 0;
    }

    // Makes `local` and `parts` hold `moment` by the rule above.
    Result Refresh(Int64 moment, std::uint64_t epoch) noexcept {
        if (ServesWithoutCheck(moment, epoch)) return Result::Kept;
        if (!valid || seconds != moment || !os::ZoneSettingUnchanged(zone)) {
            return ConvertAnew(moment, epoch);
        }
        ServeIn(epoch);
        return Result::Kept;
    }

  private:
    Result ConvertAnew(Int64 moment, std::uint64_t epoch) noexcept;
    void ServeIn(std::uint64_t epoch) noexcept {
        servesInComplement = valid && epoch != 0 ? ~epoch : 0;
    }
};

}  // namespace Quillet::Times
