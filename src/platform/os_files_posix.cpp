// Files and streams on POSIX: the locked open (of a regular file of the user with one name,
// kept when this process left it as its own), the check that a descriptor still leads to its
// file, the write of a line at once, the closing text past stalled writers, and the bounded
// read of a small file.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os.h"
#include "platform/own_files.h"

namespace Quillet::os {

namespace {

using detail::LeftFile;

// The file behind a descriptor as the record of files left keeps it; its birth time from
// statx where the system gives one.
bool Describe(int fd, const struct stat& status, LeftFile& file) noexcept {
    file = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), 0, 0};
    struct statx extended {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0) {
        file.birthSeconds = extended.stx_btime.tv_sec;
        file.birthNanoseconds = extended.stx_btime.tv_nsec;
    }
    return true;
}

bool LeftByThisProcess(int fd, const struct stat& status) noexcept {
    LeftFile file{};
    return Describe(fd, status, file) && detail::LeftByThisProcess(file);
}

void NoteLeftAsOwn(int fd) noexcept {
    struct stat status {};
    LeftFile file{};
    if (::fstat(fd, &status) == 0 && Describe(fd, status, file))
        detail::NoteLeftByThisProcess(file);
}

// Makes the opened file ready for the log: a regular file of the effective user with its one
// name, locked, then cut or wound to its end. Another user's file would let that user read
// and change what the library writes.
bool PrepareOpened(int fd, ExistingFile existing, FileIdentity& identity) noexcept {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_uid != ::geteuid()) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino)};
    // Once it is known to be a regular file, writes may block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    // The lock comes before the cut: a file that another writer holds must not be truncated.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    if (existing == ExistingFile::KeptWhenThisProcessLeftIt && LeftByThisProcess(fd, status))
        return ::lseek(fd, 0, SEEK_END) >= 0;
    return ::ftruncate(fd, 0) == 0;
}

bool Identifies(int fd, const FileIdentity& identity) noexcept {
    struct stat status {};
    return fd >= 0 && ::fstat(fd, &status) == 0 &&
           static_cast<std::uint64_t>(status.st_dev) == identity.device &&
           static_cast<std::uint64_t>(status.st_ino) == identity.index;
}

}  // namespace

std::FILE* OpenDenyWrite(const char* path, ExistingFile existing, FileIdentity* identity) noexcept {
    if (!path) return nullptr;
    // The name is predictable: a link planted there must not lead the open (and the
    // truncation) to another file, and a FIFO or a device must not hold the open up.
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return nullptr;
    FileIdentity opened{};
    if (!PrepareOpened(fd, existing, opened)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "w+");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    if (identity != nullptr) *identity = opened;
    return stream;
}

bool LeadsTo(std::FILE* stream, const FileIdentity& identity) noexcept {
    return stream != nullptr && Identifies(::fileno(stream), identity);
}

void NoteLeftAsOwn(std::FILE* stream) noexcept {
    if (stream != nullptr) NoteLeftAsOwn(::fileno(stream));
}

bool ReadSmallRegularFile(const char* path, std::size_t maxSize, std::string& out) {
    out.clear();
    if (!path) return false;
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool read = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
                static_cast<std::uintmax_t>(status.st_size) <= maxSize;
    if (read) {
        // One byte more than measured shows a file that grew since: it is not read.
        out.resize(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t count = 0;
        while (count < out.size()) {
            const ssize_t got = ::read(fd, out.data() + count, out.size() - count);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                read = got == 0;
                break;
            }
            count += static_cast<std::size_t>(got);
        }
        read = read && count <= static_cast<std::size_t>(status.st_size);
        out.resize(read ? count : 0);
    }
    ::close(fd);
    return read;
}

namespace {

bool WriteAllTo(int fd, const WritePiece* pieces, int count) noexcept {
    iovec vectors[kMaxWritePieces];
    int left = 0;
    for (int i = 0; i < count && left < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0)
            vectors[left++] = {const_cast<char*>(pieces[i].data), pieces[i].size};
    }
    iovec* next = vectors;
    while (left > 0 && fd >= 0) {
        // A single piece goes by write, which the kernel handles faster than writev.
        const ssize_t written =
            left == 1 ? ::write(fd, next->iov_base, next->iov_len) : ::writev(fd, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        auto done = static_cast<std::size_t>(written);
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    return left == 0;
}

// Whether the file's bytes up to `end` close a line (an empty file does too).
bool EndsALine(int fd, off_t end) noexcept {
    char last[2] = {};
    return end == 0 ||
           (end >= 2 && ::pread(fd, last, 2, end - 2) == 2 && last[0] == '\r' && last[1] == '\n');
}

}  // namespace

bool WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    if (!stream || !pieces) return false;
    return WriteAllTo(::fileno(stream), pieces, count);
}

bool WriteAsLast(std::FILE* stream, const FileIdentity& identity, const char* bytes,
                 std::size_t size, StalledWriters) noexcept {
    const int fd = stream != nullptr && bytes != nullptr ? ::fileno(stream) : -1;
    // A number that the host has taken for a file of its own is neither turned aside nor
    // written.
    if (!Identifies(fd, identity)) return false;
    // The file stays reachable through a descriptor of its own; the stream's own number then
    // leads nowhere, so that a writer coming out of its stall writes there, not behind the text.
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int file = nowhere >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    const bool diverted = file >= 0 && ::dup2(nowhere, fd) == fd;
    if (nowhere >= 0) ::close(nowhere);
    if (!diverted) {
        if (file >= 0) ::close(file);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // On the shared open file the seek waits for a write still in progress there.
    const off_t end = ::lseek(file, 0, SEEK_END);
    const WritePiece pieces[] = {{"\r\n", end >= 0 && EndsALine(file, end) ? 0u : 2u},
                                 {bytes, size}};
    const bool whole = end >= 0 && WriteAllTo(file, pieces, 2);
    NoteLeftAsOwn(file);
    ::close(file);
    return whole;
}

}  // namespace Quillet::os
