// Time on POSIX: the clock, local time (safe across a fork) and the watch on the time-zone
// setting.

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/os.h"

namespace Quillet::os {

namespace {

// The C library converts under a lock of its own, which a fork copies as held when another
// thread was converting: the child's first conversion would wait for ever. Our conversions go
// under a lock of ours as well, which the forking thread holds across the fork, so that none
// of them is under way in another thread then.
constinit pthread_mutex_t gConversionLock = PTHREAD_MUTEX_INITIALIZER;

void HoldConversionsBeforeFork() {
    ::pthread_mutex_lock(&gConversionLock);
}
void ReleaseConversionsInParent() {
    ::pthread_mutex_unlock(&gConversionLock);
}
// The child's one thread is the copy of the forking thread, which holds the lock.
void ReleaseConversionsInChild() {
    ::pthread_mutex_unlock(&gConversionLock);
}

// Registered while the library loads: registered on first use, a fork taken while another
// thread was halfway through that first use would leave the child waiting for it for ever.
[[maybe_unused]] const bool gConversionsForkSafe =
    AtFork(HoldConversionsBeforeFork, ReleaseConversionsInParent, ReleaseConversionsInChild);

}  // namespace

bool LocalTime(Int64 seconds, std::tm& out) noexcept {
    if constexpr (sizeof(time_t) < sizeof(Int64)) {
        if (seconds < static_cast<Int64>(std::numeric_limits<time_t>::min()) ||
            seconds > static_cast<Int64>(std::numeric_limits<time_t>::max())) {
            return false;
        }
    }
    time_t moment = static_cast<time_t>(seconds);
    ::pthread_mutex_lock(&gConversionLock);
    const bool converted = ::localtime_r(&moment, &out) != nullptr;
    ::pthread_mutex_unlock(&gConversionLock);
    return converted;
}

namespace {

// The marks of a zone setting: the environment's table, the TZ entry in it (or, while TZ is
// unset, the table's last entry) and its index (or the table's length), and the state that
// tzset leaves behind, which changes when a new TZ value has been applied.
enum ZoneMark { kTable, kEntry, kIndex, kOffset, kDaylight, kName, kDaylightName, kMarkCount };
static_assert(kMarkCount <= sizeof(ZoneSetting{}.marks) / sizeof(std::uintptr_t));

bool IsZoneEntry(const char* entry) noexcept {
    return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '=';
}

template <class T>
std::uintptr_t Mark(T value) noexcept {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else {
        return static_cast<std::uintptr_t>(value);
    }
}

void MarkApplied(std::uintptr_t (&marks)[8]) noexcept {
    marks[kOffset] = Mark(::timezone);
    marks[kDaylight] = Mark(::daylight);
    marks[kName] = Mark(::tzname[0]);
    marks[kDaylightName] = Mark(::tzname[1]);
}

bool AppliedUnchanged(const std::uintptr_t (&marks)[8]) noexcept {
    return marks[kOffset] == Mark(::timezone) && marks[kDaylight] == Mark(::daylight) &&
           marks[kName] == Mark(::tzname[0]) && marks[kDaylightName] == Mark(::tzname[1]);
}

}  // namespace

void ReadZoneSetting(ZoneSetting& out) noexcept {
    out = ZoneSetting{};
    char** table = ::environ;
    std::size_t count = 0;
    std::size_t found = SIZE_MAX;
    for (; table != nullptr && table[count] != nullptr; ++count) {
        if (found == SIZE_MAX && IsZoneEntry(table[count])) found = count;
    }
    out.marks[kTable] = Mark(table);
    MarkApplied(out.marks);
    out.known = true;
    if (found == SIZE_MAX) {
        out.marks[kIndex] = count;
        out.marks[kEntry] = count > 0 ? Mark(table[count - 1]) : 0;
        return;
    }
    const char* value = table[found] + 3;
    const std::size_t length = std::strlen(value);
    out.present = true;
    out.known = length < static_cast<std::size_t>(ZoneSetting::kValueSize);
    out.marks[kIndex] = found;
    out.marks[kEntry] = Mark(table[found]);
    if (out.known) std::memcpy(out.value, value, length + 1);
}

// The table is only ever changed by replacing an entry's pointer, shifting entries down over
// a removed one, appending, or replacing the whole table, so the slots read here lie inside
// it and any change of TZ shows in the marks.
bool ZoneSettingUnchanged(const ZoneSetting& setting) noexcept {
    if (!setting.known || !AppliedUnchanged(setting.marks)) return false;
    char** table = ::environ;
    if (Mark(table) != setting.marks[kTable]) return false;
    if (table == nullptr) return !setting.present;
    const std::size_t index = setting.marks[kIndex];
    if (setting.present) {
        const char* entry = table[index];
        return Mark(entry) == setting.marks[kEntry] && std::strcmp(entry + 3, setting.value) == 0;
    }
    return table[index] == nullptr &&
           (index == 0 || Mark(table[index - 1]) == setting.marks[kEntry]);
}

Int64 NowSeconds() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<Int64>(now.tv_sec);
}

void Now(Int64& seconds, unsigned short& milliseconds) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    seconds = static_cast<Int64>(now.tv_sec);
    milliseconds = static_cast<unsigned short>(now.tv_nsec / 1000000);
}

}  // namespace Quillet::os
