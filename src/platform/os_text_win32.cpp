// Text conversion on Windows: the process code page to wide text and to UTF-8.

#include <cstring>
#include <memory>
#include <new>

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

int WidenFromProcessCodePage(const char* text, int length, wchar_t* out, int size) noexcept {
    if (size <= 0) return 0;
    out[0] = L'\0';
    if (text == nullptr) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (length == 0) return 0;
    const int room = size - 1;
    int stored = MultiByteToWideChar(CP_ACP, 0, text, length, out, room);
    if (stored == 0 && length > room) {
        // A code page never yields more wide characters than it has bytes, so the first `room`
        // bytes fit; a character cut at the end comes out as the code page's default.
        stored = MultiByteToWideChar(CP_ACP, 0, text, room, out, room);
    }
    out[stored] = L'\0';
    return stored;
}

int ProcessCodePageToUtf8(const char* text, int length, char* out, int size) noexcept {
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    if (text == nullptr || length <= 0) return 0;
    // Through UTF-16: a code page never yields more UTF-16 units than it has bytes.
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[static_cast<std::size_t>(length)]);
    if (!wide) return 0;
    const int units = MultiByteToWideChar(CP_ACP, 0, text, length, wide.get(), length);
    if (units <= 0) return 0;
    const int stored =
        WideCharToMultiByte(CP_UTF8, 0, wide.get(), units, out, size - 1, nullptr, nullptr);
    if (stored <= 0) {
        out[0] = '\0';
        return 0;
    }
    out[stored] = '\0';
    return stored;
}

}  // namespace Quillet::os
