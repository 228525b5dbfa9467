// Files and streams on Windows: the share-mode open (of a disk file with one name, kept when
// this process left it as its own), the check that a handle still leads to its file, the write
// of a line at once to the file's handle under a lock that survives a writer's termination,
// and the closing text past writers that stalled or that the system ended.

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os.h"
#include "platform/os_win32_common.h"
#include "platform/own_files.h"

namespace Quillet::os {

namespace {

using detail::LeftFile;

// The stream that the closing text was written past its writers to, and closed; a writer that
// comes to it later finds it here, under the lock, and writes nothing.
std::FILE* gClosedPastWriters = nullptr;

// No time: the file index carries a sequence number that a reused index changes, and where the
// file system keeps no creation time the one reported may follow the last write, which the host
// or a clock step can move (under Wine it does).
LeftFile Describe(const BY_HANDLE_FILE_INFORMATION& information) noexcept {
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
            (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow, 0, 0};
}

// Makes the opened file ready for the log: a file on a disk with its one name and no reparse
// point, then cut or wound to its end.
bool PrepareOpened(HANDLE file, ExistingFile existing, FileIdentity& identity) noexcept {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        information.nNumberOfLinks != 1) {
        return false;
    }
    identity = {0, reinterpret_cast<std::uintptr_t>(file)};
    if (existing == ExistingFile::KeptWhenThisProcessLeftIt &&
        detail::LeftByThisProcess(Describe(information))) {
        return SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END) != 0;
    }
    return SetEndOfFile(file) != 0;
}

}  // namespace

std::FILE* OpenDenyWrite(const char* path, ExistingFile existing, FileIdentity* identity) noexcept {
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
    FileIdentity opened{};
    if (!PrepareOpened(file, existing, opened)) {
        CloseHandle(file);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "w+b");
    if (stream == nullptr) {
        _close(descriptor);
        return nullptr;
    }
    if (identity != nullptr) *identity = opened;
    gClosedPastWriters = nullptr;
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

// Keeps the pieces of one write together, and each write's place in the file. A mutex, since
// it tells the next taker of a writer that the system ended holding it (TerminateThread, or
// every other thread at the process's end): that writer never releases it, and a lock that
// cannot tell would stop every writer after it for ever.
class PiecesLock {
  public:
    PiecesLock() noexcept : m_mutex(CreateMutexW(nullptr, FALSE, nullptr)) {}
    ~PiecesLock() {
        if (m_mutex != nullptr) CloseHandle(m_mutex);
    }
    PiecesLock(const PiecesLock&) = delete;
    PiecesLock& operator=(const PiecesLock&) = delete;

    // Takes the lock within `bound` milliseconds. `abandoned` tells that its last holder ended
    // holding it, perhaps in the middle of a line.
    bool Take(DWORD bound, bool& abandoned) noexcept {
        const DWORD result = m_mutex != nullptr ? WaitForSingleObject(m_mutex, bound) : WAIT_FAILED;
        abandoned = result == WAIT_ABANDONED;
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    void Give() noexcept { ReleaseMutex(m_mutex); }

  private:
    HANDLE m_mutex;
};
PiecesLock gPiecesLock;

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
    bool abandoned = false;
    if (stream == nullptr || pieces == nullptr || !gPiecesLock.Take(INFINITE, abandoned))
        return false;
    const HANDLE file = stream != gClosedPastWriters ? FileOf(stream) : INVALID_HANDLE_VALUE;
    bool whole = file != INVALID_HANDLE_VALUE;
    // A line that an ended writer left half written is ended before the next one.
    if (whole && abandoned && !EndsALine(file)) WriteWhole(file, "\r\n", 2);
    for (int i = 0; whole && i < count && i < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0 && !WriteWhole(file, pieces[i].data, pieces[i].size)) whole = false;
    }
    gPiecesLock.Give();
    return whole;
}

// A host that closes the runtime's descriptor and opens a file under it gives it another
// handle. Asking the system which file a handle leads to costs a call into it on every line.
bool LeadsTo(std::FILE* stream, const FileIdentity& identity) noexcept {
    const HANDLE file = FileOf(stream);
    return file != INVALID_HANDLE_VALUE && reinterpret_cast<std::uintptr_t>(file) == identity.index;
}

void NoteLeftAsOwn(std::FILE* stream) noexcept {
    const HANDLE file = FileOf(stream);
    BY_HANDLE_FILE_INFORMATION information{};
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &information))
        detail::NoteLeftByThisProcess(Describe(information));
}

// Windows cannot turn a handle aside: the text goes past the writers once the lock is held,
// since then none is inside a write and none that comes later reaches the handle. The lock is
// waited for briefly while stalled writers may resume, and not at all when they have ended
// (an ended holder has abandoned it).
bool WriteAsLast(std::FILE* stream, const FileIdentity& identity, const char* bytes,
                 std::size_t size, StalledWriters writers) noexcept {
    bool abandoned = false;
    const DWORD bound = writers == StalledWriters::Ended ? 0 : 100;
    if (bytes == nullptr || !gPiecesLock.Take(bound, abandoned)) return false;
    const bool ours = LeadsTo(stream, identity);
    if (ours) {
        const HANDLE file = FileOf(stream);
        if (EndsALine(file) || WriteWhole(file, "\r\n", 2)) WriteWhole(file, bytes, size);
        NoteLeftAsOwn(stream);
        gClosedPastWriters = stream;
        std::fclose(stream);
    }
    gPiecesLock.Give();
    return ours;
}

}  // namespace Quillet::os
