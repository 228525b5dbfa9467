#pragma once

#include <cstddef>
#include <cstdint>

namespace Quillet::os::detail {

// A file as this process left it: which file, its size then, and when it was made (0 when the
// file system does not tell). The time is only ever compared for equality, so that no step of
// the clock and no coarse stamp can make one file look like another.
struct LeftFile {
    std::uint64_t device;
    std::uint64_t index;
    std::uint64_t size;
    std::int64_t birthSeconds;
    std::uint32_t birthNanoseconds;
};

// Whether this process noted `file` as left as its own, and it is still as it was left.
bool LeftByThisProcess(const LeftFile& file) noexcept;
// Notes `file` as left by this process as its own, in a record that outlives the library.
void NoteLeftByThisProcess(const LeftFile& file) noexcept;

// The record: a page of the process's own memory that each platform keeps where a later load
// of the library finds it, and where no other process's is found. An entry names the process
// that wrote it, since a child of a fork gets a copy.
inline constexpr std::size_t kOwnRecordSize = 4096;
inline constexpr std::uint64_t kOwnRecordMagic = 0x51554c4f574e4c47;  // "QULOWNLG"
struct OwnEntry {
    std::uint64_t process;
    LeftFile file;
};
inline constexpr int kOwnEntries = static_cast<int>((kOwnRecordSize - 16) / sizeof(OwnEntry));
struct OwnRecord {
    std::uint64_t magic;  // kOwnRecordMagic once made
    std::uint32_t next;   // the entry that gives way next, once every place is taken
    OwnEntry entries[kOwnEntries];
};
static_assert(sizeof(OwnRecord) <= kOwnRecordSize);

// The platform's part: the record found where an earlier load left it, or made when `make`
// (null when it cannot be).
OwnRecord* FindOwnRecord(bool make) noexcept;

}  // namespace Quillet::os::detail
