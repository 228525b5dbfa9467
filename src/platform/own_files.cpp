// The record of the files that this process left as its own logs: the entries of one page,
// looked up and written the same way on every platform.

#include "platform/own_files.h"
#include "platform/os.h"

namespace Quillet::os::detail {

namespace {

bool SameFile(const LeftFile& a, const LeftFile& b) noexcept {
    return a.device == b.device && a.index == b.index;
}

bool Unchanged(const LeftFile& a, const LeftFile& b) noexcept {
    return SameFile(a, b) && a.size == b.size && a.birthSeconds == b.birthSeconds &&
           a.birthNanoseconds == b.birthNanoseconds;
}

std::uint64_t ThisProcess() noexcept {
    return ProcessId();
}

}  // namespace

bool LeftByThisProcess(const LeftFile& file) noexcept {
    const OwnRecord* record = FindOwnRecord(false);
    if (record == nullptr) return false;
    // Asked once: on POSIX it is a system call.
    const std::uint64_t process = ThisProcess();
    for (const OwnEntry& entry : record->entries) {
        if (entry.process == process && Unchanged(entry.file, file)) return true;
    }
    return false;
}

void NoteLeftByThisProcess(const LeftFile& file) noexcept {
    OwnRecord* record = FindOwnRecord(true);
    if (record == nullptr) return;
    const std::uint64_t process = ThisProcess();
    for (OwnEntry& entry : record->entries) {
        if (entry.process == process && SameFile(entry.file, file)) {
            entry.file = file;
            return;
        }
    }
    record->entries[record->next % kOwnEntries] = {process, file};
    record->next = (record->next + 1) % kOwnEntries;
}

}  // namespace Quillet::os::detail
