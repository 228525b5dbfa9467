// Files and streams on Windows: the share-mode open and the write of a line at once.

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

namespace {

std::uint64_t Ticks(const FILETIME& time) noexcept {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// A file time counts in 100 ns; the margin keeps a file written at the process's very start
// from reading as older than the process.
constexpr std::uint64_t kStartMargin = 1000000;  // 100 ms

bool WrittenSinceStart(const BY_HANDLE_FILE_INFORMATION& information) noexcept {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return true;
    return Ticks(information.ftLastWriteTime) + kStartMargin >= Ticks(creation);
}

// Makes the opened file ready for the log: a file on a disk with its one name and no reparse
// point, then cut or wound to its end.
bool PrepareOpened(HANDLE file, ExistingFile existing) noexcept {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        information.nNumberOfLinks != 1) {
        return false;
    }
    if (existing == ExistingFile::KeptWhenWrittenSinceStart && WrittenSinceStart(information))
        return SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END) != 0;
    return SetEndOfFile(file) != 0;
}

}  // namespace

std::FILE* OpenDenyWrite(const char* path, ExistingFile existing) noexcept {
    if (path == nullptr) return nullptr;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return nullptr;
    // The link itself is opened, not what it points to, so that a planted one is seen and
    // refused. The share check and the look at the handle come before the truncation: a file
    // another writer holds, or another name of, is left intact.
    HANDLE file =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (!PrepareOpened(file, existing)) {
        CloseHandle(file);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "w+b");
    if (stream == nullptr) _close(descriptor);
    return stream;
}

bool ReadSmallRegularFile(const char* path, std::size_t maxSize, std::string& out) {
    out.clear();
    if (path == nullptr) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                size.QuadPart >= 0 && static_cast<std::uint64_t>(size.QuadPart) <= maxSize;
    if (read) {
        // One byte more than measured shows a file that grew since: it is not read.
        out.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t count = 0;
        for (DWORD got = 1; got > 0 && count < out.size(); count += got) {
            if (!ReadFile(file, out.data() + count, static_cast<DWORD>(out.size() - count), &got,
                          nullptr)) {
                read = false;
                break;
            }
        }
        read = read && count <= static_cast<std::size_t>(size.QuadPart);
        out.resize(read ? count : 0);
    }
    CloseHandle(file);
    return read;
}

bool WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    if (!stream || !pieces) return false;
    _lock_file(stream);
    bool whole = true;
    for (int i = 0; i < count && i < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0 &&
            std::fwrite(pieces[i].data, 1, pieces[i].size, stream) != pieces[i].size) {
            whole = false;
        }
    }
    if (std::fflush(stream) != 0) whole = false;
    // A failed write leaves the stream's error mark behind; the next line tries afresh.
    if (!whole) std::clearerr(stream);
    _unlock_file(stream);
    return whole;
}

}  // namespace Quillet::os
