// Errors on Windows: the last error and the system's text for an error code.

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

ULong LastError() noexcept {
    return GetLastError();
}

int ErrorText(ULong code, char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    // Without insert arguments, a text with %1-style inserts comes out with them unexpanded.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD stored =
        FormatMessageA(flags, nullptr, code, 0x0400, out, static_cast<DWORD>(size), nullptr);
    if (stored == 0 || stored >= static_cast<DWORD>(size)) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<int>(stored);
}

}  // namespace Quillet::os
