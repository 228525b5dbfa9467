// Time on Windows: the clock, local time and the watch on the time-zone setting.

#include <atomic>
#include <cstdint>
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

namespace {

using SystemTimeReader = void(WINAPI*)(LPFILETIME);

// The precise clock where the system has one (Windows 8 on).
SystemTimeReader FindSystemTimeReader() noexcept {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC precise =
        kernel != nullptr ? GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") : nullptr;
    // Through the generic function type, which the compilers take as the sign of a checked cast.
    return precise != nullptr
               ? reinterpret_cast<SystemTimeReader>(reinterpret_cast<void (*)()>(precise))
               : &GetSystemTimeAsFileTime;
}

// Null until found; constant-initialised, so that a line written from another file's
// initialiser, before this file's own has run, finds the reader too.
std::atomic<SystemTimeReader> gSystemTimeReader{nullptr};

SystemTimeReader TheSystemTimeReader() noexcept {
    SystemTimeReader reader = gSystemTimeReader.load(std::memory_order_relaxed);
    if (reader == nullptr) {
        reader = FindSystemTimeReader();
        gSystemTimeReader.store(reader, std::memory_order_relaxed);
    }
    return reader;
}

// Found while the library loads.
[[maybe_unused]] const SystemTimeReader gFoundAtLoad = TheSystemTimeReader();

constexpr std::uint64_t kTicksPerMillisecond = 10000;
constexpr std::uint64_t kUnixEpochInTicks = 116444736000000000;  // 1970 from 1601

}  // namespace

// The system's clock alone, with no lock on the way: the runtime's _ftime64 also asks for the
// time zone, under a lock that Wine keeps held for good when TerminateThread ends its holder.
void Now(Int64& seconds, unsigned short& milliseconds) noexcept {
    FILETIME now{};
    TheSystemTimeReader()(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // A clock set before 1970 reads as its start.
    const std::uint64_t sinceEpoch =
        ticks > kUnixEpochInTicks ? (ticks - kUnixEpochInTicks) / kTicksPerMillisecond : 0;
    seconds = static_cast<Int64>(sinceEpoch / 1000);
    milliseconds = static_cast<unsigned short>(sinceEpoch % 1000);
}

Int64 NowSeconds() noexcept {
    Int64 seconds = 0;
    unsigned short milliseconds = 0;
    Now(seconds, milliseconds);
    return seconds;
}

}  // namespace Quillet::os
