#include "platform/windows_path.h"

namespace Quillet::Paths {

namespace {

constexpr int kMaxPartLength = os::kPathPartSize - 1;

bool IsSlash(wchar_t c) noexcept {
    return c == L'\\' || c == L'/';
}

// Copies [from, to) into a part buffer, cut to the buffer's room; false when cut.
bool CopyPart(wchar_t* part, const wchar_t* from, const wchar_t* to) noexcept {
    auto count = to - from;
    const bool fits = count <= kMaxPartLength;
    if (!fits) count = kMaxPartLength;
    for (decltype(count) i = 0; i < count; ++i)
        part[i] = from[i];
    part[count] = 0;
    return fits;
}

}  // namespace

bool BeginsWithDrive(const wchar_t* path) noexcept {
    if (path == nullptr) return false;
    const wchar_t c = path[0];
    const bool letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    return letter && path[1] == L':';
}

bool SplitWindowsPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
                      wchar_t* extension) noexcept {
    const wchar_t* start = path != nullptr ? path : L"";
    const wchar_t* rest = BeginsWithDrive(start) ? start + 2 : start;

    const wchar_t* nameStart = rest;
    const wchar_t* lastDot = nullptr;
    const wchar_t* end = rest;
    for (; *end != 0; ++end) {
        if (IsSlash(*end)) {
            nameStart = end + 1;
        } else if (*end == L'.') {
            lastDot = end;
        }
    }
    const wchar_t* extensionStart = (lastDot != nullptr && lastDot >= nameStart) ? lastDot : end;

    bool fits = CopyPart(drive, start, rest);
    fits &= CopyPart(directory, rest, nameStart);
    fits &= CopyPart(baseName, nameStart, extensionStart);
    fits &= CopyPart(extension, extensionStart, end);
    return fits;
}

}  // namespace Quillet::Paths
