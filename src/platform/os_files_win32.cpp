// Files and streams on Windows: the share-mode open (of a disk file with one name, kept when
// this process wrote it), the write of a line at once to the file's handle, and the closing
// text past writers that the system ended.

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

namespace {

HANDLE FileOf(std::FILE* stream) noexcept {
    const int descriptor = stream != nullptr ? _fileno(stream) : -1;
    return descriptor >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))
                           : INVALID_HANDLE_VALUE;
}

bool WriteWhole(HANDLE file, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Keeps the pieces of one write together, and each write's place in the file. A writer that
// the system ended inside a write never releases it; the closing text written past such
// writers takes none.
SRWLOCK gPiecesLock = SRWLOCK_INIT;

// Whether the file ends a line (an empty one does too); leaves the file pointer at its end.
bool EndsALine(HANDLE file) noexcept {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return false;
    bool ends = size.QuadPart == 0;
    if (size.QuadPart >= 2) {
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - 2;
        char last[2] = {};
        DWORD got = 0;
        ends = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
               ReadFile(file, last, 2, &got, nullptr) && got == 2 && last[0] == '\r' &&
               last[1] == '\n';
    }
    SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END);
    return ends;
}

}  // namespace

// The writes go to the file's handle, past the stream: its buffer stays empty and its lock
// free, so that neither a flush at the runtime's end nor the close can put bytes behind the
// closing banner or wait for a thread that the system ended holding that lock.
bool WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    const HANDLE file = pieces != nullptr ? FileOf(stream) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return false;
    bool whole = true;
    AcquireSRWLockExclusive(&gPiecesLock);
    for (int i = 0; i < count && i < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0 && !WriteWhole(file, pieces[i].data, pieces[i].size)) whole = false;
    }
    ReleaseSRWLockExclusive(&gPiecesLock);
    return whole;
}

// A writer that may still resume would write through the same handle behind the text:
// Windows cannot turn a handle aside, so only writers that the system ended are written past.
bool WriteAsLast(std::FILE* stream, const char* bytes, std::size_t size,
                 StalledWriters writers) noexcept {
    const HANDLE file = writers == StalledWriters::Ended && bytes != nullptr ? FileOf(stream)
                                                                             : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return false;
    if (!EndsALine(file) && !WriteWhole(file, "\r\n", 2)) return false;
    return WriteWhole(file, bytes, size);
}

}  // namespace Quillet::os
