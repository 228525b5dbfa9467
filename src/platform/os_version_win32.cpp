// The version-block reader on Windows: the fixed block of a file's version resource.

#include <cstring>
#include <memory>
#include <new>

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

// Fills `block` only on success; every failing path returns false and leaves the caller's array as
// it was.
bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return false;
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    if (!data || !GetFileVersionInfoA(path, 0, size, data.get())) return false;
    void* fixed = nullptr;
    UINT fixedSize = 0;
    // The root query yields a pointer into `data`, not a copy, so the block must be copied out
    // before `data` is freed on return.
    if (!VerQueryValueA(data.get(), "\\", &fixed, &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    // Thirteen 4-byte fields make 52 bytes on both sides.
    static_assert(sizeof(VS_FIXEDFILEINFO) == sizeof(block));
    std::memcpy(block, fixed, sizeof(block));
    return true;
}

}  // namespace Quillet::os
