// The record of the files that this process left as its own logs, on POSIX (Linux): a page of
// memory of the process's own, mapped from a memory file whose name marks it, so that a later
// load of the library finds it again in the process's list of mappings (/proc/self/maps). A
// mapping outlives the library's unloading, is copied into a child of a fork (whose entries
// are told apart by process id) and is gone after exec and at the process's end: what it says
// holds for this process and no other, and no clock enters it.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/own_files.h"

namespace Quillet::os::detail {

namespace {

constexpr char kMappingName[] = "quillet-own-logs";
constexpr char kMappingPath[] = "/memfd:quillet-own-logs (deleted)";

// This library's view of the record, once found or made.
OwnRecord* gRecord = nullptr;

// The start address of the mapping on `line` of the list when the line names the record.
OwnRecord* RecordOn(const char* line, std::size_t length) noexcept {
    constexpr std::size_t kPathLength = sizeof kMappingPath - 1;
    if (length < kPathLength ||
        std::memcmp(line + length - kPathLength, kMappingPath, kPathLength) != 0) {
        return nullptr;
    }
    char* end = nullptr;
    const unsigned long long start = std::strtoull(line, &end, 16);
    if (end == line || *end != '-') return nullptr;
    auto* record = reinterpret_cast<OwnRecord*>(static_cast<std::uintptr_t>(start));
    return record->magic == kOwnRecordMagic ? record : nullptr;
}

// Looks for the record in the process's list of mappings, a line at a time.
OwnRecord* FindRecord() noexcept {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    char text[4096];
    std::size_t held = 0;
    OwnRecord* found = nullptr;
    for (;;) {
        const ssize_t got = ::read(fd, text + held, sizeof text - held);
        if (got <= 0) break;
        held += static_cast<std::size_t>(got);
        std::size_t at = 0;
        for (const char* end; found == nullptr && (end = static_cast<const char*>(std::memchr(
                                                       text + at, '\n', held - at))) != nullptr;) {
            found = RecordOn(text + at, static_cast<std::size_t>(end - (text + at)));
            at = static_cast<std::size_t>(end - text) + 1;
        }
        if (found != nullptr) break;
        // A line longer than the buffer (a long path) cannot name the record: it is skipped.
        if (at == 0) held = 0;
        std::memmove(text, text + at, held - at);
        held -= at;
    }
    ::close(fd);
    return found;
}

OwnRecord* MakeRecord() noexcept {
    const int fd = ::memfd_create(kMappingName, MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* page = ::ftruncate(fd, kOwnRecordSize) == 0
                     ? ::mmap(nullptr, kOwnRecordSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0)
                     : MAP_FAILED;
    ::close(fd);
    if (page == MAP_FAILED) return nullptr;
    auto* record = static_cast<OwnRecord*>(page);
    record->magic = kOwnRecordMagic;
    return record;
}

}  // namespace

OwnRecord* FindOwnRecord(bool make) noexcept {
    if (gRecord == nullptr) gRecord = FindRecord();
    if (gRecord == nullptr && make) gRecord = MakeRecord();
    return gRecord;
}

}  // namespace Quillet::os::detail
