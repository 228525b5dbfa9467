// Errors on POSIX: the last error and the system's text for an error code.

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "platform/os.h"

namespace Quillet::os {

namespace {

// Copies `text` and its NUL into `out`; 0 and an empty text when it does not fit.
int CopyBounded(std::string_view text, char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    if (text.size() >= static_cast<std::size_t>(size)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return static_cast<int>(text.size());
}

// strerror_r comes in two shapes: the XSI one returns a status and fills the buffer, the GNU
// one returns the text, which may lie elsewhere. Overloads pick whichever was declared.
[[maybe_unused]] const char* ErrorTextFrom(int status, const char* buffer) noexcept {
    return status == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* ErrorTextFrom(const char* text, const char*) noexcept {
    return text;
}

bool IsUnknownErrorText(std::string_view text) noexcept {
    return text.empty() || text.starts_with("Unknown error") || text == "No error information";
}

}  // namespace

ULong LastError() noexcept {
    return static_cast<ULong>(errno);
}

int ErrorText(ULong code, char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    out[0] = '\0';
    if (code > static_cast<ULong>(INT_MAX)) return 0;
    char buffer[512];
    buffer[0] = '\0';
    const char* text =
        ErrorTextFrom(::strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    if (!text || IsUnknownErrorText(text)) return 0;
    return CopyBounded(text, out, size);
}

}  // namespace Quillet::os
