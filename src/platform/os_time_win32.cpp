// Time on Windows: the clock, local time and the watch on the time-zone setting.

#include <sys/timeb.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

bool LocalTime(Int64 seconds, std::tm& out) noexcept {
    __time64_t moment = seconds;
    return _localtime64_s(&out, &moment) == 0;
}

namespace {

// The TZ value into `out` (kValueSize bytes); false when it is unset, true with `fits` false
// when it is longer than the buffer.
bool ReadZoneValue(char (&out)[ZoneSetting::kValueSize], bool& fits) noexcept {
    out[0] = '\0';
    fits = true;
    std::size_t needed = 0;
    getenv_s(&needed, nullptr, 0, "TZ");
    if (needed == 0) return false;
    fits = needed <= sizeof out && getenv_s(&needed, out, sizeof out, "TZ") == 0;
    if (!fits) out[0] = '\0';
    return true;
}

}  // namespace

// The runtime keeps no cheaper sign of a change: the value itself is compared.
void ReadZoneSetting(ZoneSetting& out) noexcept {
    out = ZoneSetting{};
    bool fits = true;
    out.present = ReadZoneValue(out.value, fits);
    out.known = fits;
}

bool ZoneSettingUnchanged(const ZoneSetting& setting) noexcept {
    if (!setting.known) return false;
    char value[ZoneSetting::kValueSize];
    bool fits = true;
    const bool present = ReadZoneValue(value, fits);
    return present == setting.present && fits && std::strcmp(value, setting.value) == 0;
}

Int64 NowSeconds() noexcept {
    return _time64(nullptr);
}

void Now(Int64& seconds, unsigned short& milliseconds) noexcept {
    __timeb64 now{};
    _ftime64(&now);
    seconds = now.time;
    milliseconds = now.millitm;
}

}  // namespace Quillet::os
