// Files and streams on POSIX: the locked open (of a regular file with one name, kept when this
// process wrote it), the write of a line at once, the closing text past stalled writers, and
// the bounded read of a small file.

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

namespace Quillet::os {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
// File times come from a coarse clock that may lag the precise one by a tick; the margin
// keeps a file that this process wrote at its very start from reading as older.
constexpr std::int64_t kStartMargin = kNanosecondsPerSecond / 10;

std::int64_t Nanoseconds(const timespec& time) noexcept {
    return std::int64_t{time.tv_sec} * kNanosecondsPerSecond + time.tv_nsec;
}

// The clock ticks since boot at which this process started: the 22nd field of
// /proc/self/stat, counted behind the command name's closing parenthesis (the name may hold
// blanks and parentheses itself). 0 when it cannot be read.
unsigned long long StartTicksSinceBoot() noexcept {
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[1024];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return 0;
    text[got] = '\0';
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) return 0;
    constexpr int kFieldsBeforeStart = 20;  // fields 3 to 21
    for (int field = 0; field < kFieldsBeforeStart && at != nullptr; ++field)
        at = std::strchr(at + 1, ' ');
    return at != nullptr ? std::strtoull(at + 1, nullptr, 10) : 0;
}

// When this process started, in nanoseconds on the clock that stamps files (its age on the
// boot clock, taken from now); false when the system does not tell.
bool ProcessStart(std::int64_t& start) noexcept {
    const unsigned long long ticks = StartTicksSinceBoot();
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec sinceBoot{}, now{};
    if (ticks == 0 || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0 ||
        ::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    const std::int64_t startSinceBoot =
        static_cast<std::int64_t>(ticks / static_cast<unsigned long long>(ticksPerSecond)) *
            kNanosecondsPerSecond +
        static_cast<std::int64_t>(ticks % static_cast<unsigned long long>(ticksPerSecond)) *
            kNanosecondsPerSecond / ticksPerSecond;
    start = Nanoseconds(now) - (Nanoseconds(sinceBoot) - startSinceBoot);
    return true;
}

bool WrittenSinceStart(const struct stat& status) noexcept {
    std::int64_t start = 0;
    return !ProcessStart(start) || Nanoseconds(status.st_mtim) >= start - kStartMargin;
}

// Makes the opened file ready for the log: a regular file with its one name, locked, then cut
// or wound to its end.
bool PrepareOpened(int fd, ExistingFile existing) noexcept {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) return false;
    // Once it is known to be a regular file, writes may block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    // The lock comes before the cut: a file that another writer holds must not be truncated.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    if (existing == ExistingFile::KeptWhenWrittenSinceStart && WrittenSinceStart(status))
        return ::lseek(fd, 0, SEEK_END) >= 0;
    return ::ftruncate(fd, 0) == 0;
}

}  // namespace

std::FILE* OpenDenyWrite(const char* path, ExistingFile existing) noexcept {
    if (!path) return nullptr;
    // The name is predictable: a link planted there must not lead the open (and the
    // truncation) to another file, and a FIFO or a device must not hold the open up.
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return nullptr;
    if (!PrepareOpened(fd, existing)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "w+");
    if (!stream) ::close(fd);
    return stream;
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

bool WriteAsLast(std::FILE* stream, const char* bytes, std::size_t size, StalledWriters) noexcept {
    const int fd = stream != nullptr && bytes != nullptr ? ::fileno(stream) : -1;
    if (fd < 0) return false;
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
    ::close(file);
    return whole;
}

}  // namespace Quillet::os
