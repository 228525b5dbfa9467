// Text conversion on POSIX, where the process code page is UTF-8.

#include <cstring>

#include "platform/os.h"
#include "platform/utf8.h"

namespace Quillet::os {

int WidenFromProcessCodePage(const char* text, int length, wchar_t* out, int size) noexcept {
    return utf8::DecodeToWide(text, length, out, size);
}

int ProcessCodePageToUtf8(const char* text, int length, char* out, int size) noexcept {
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    if (text == nullptr || length <= 0 || length >= size) return 0;
    std::memcpy(out, text, static_cast<std::size_t>(length));
    out[length] = '\0';
    return length;
}

}  // namespace Quillet::os
