// The record of the files that this process left as its own logs, on Windows: a page in a
// named section of this session, named after the process's id. The first library to note a
// file makes it and keeps its handle and view for the rest of the process, so that the section
// outlives every unloading; a later load opens it by name, and lets go of its own handle and
// view when it is unloaded. The section goes with the process's last handle, so that an
// earlier process of the same id left none behind, and no clock enters the record.

#include <cstdint>

#include "platform/os_win32_common.h"
#include "platform/own_files.h"

namespace Quillet::os::detail {

namespace {

// "Local\Quillet.Utility.OwnLogs." and the process id in decimal.
void WriteName(char (&name)[64]) noexcept {
    constexpr char kPrefix[] = "Local\\Quillet.Utility.OwnLogs.";
    std::size_t at = 0;
    for (; kPrefix[at] != '\0'; ++at)
        name[at] = kPrefix[at];
    char digits[16];
    int count = 0;
    for (DWORD id = GetCurrentProcessId(); count == 0 || id != 0; id /= 10)
        digits[count++] = static_cast<char>('0' + id % 10);
    while (count > 0)
        name[at++] = digits[--count];
    name[at] = '\0';
}

// This library's view of the record; the library that made it never lets go of it.
class RecordView {
  public:
    RecordView() = default;
    ~RecordView() {
        if (m_made) return;
        if (m_record != nullptr) UnmapViewOfFile(m_record);
        if (m_section != nullptr) CloseHandle(m_section);
    }
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;

    OwnRecord* Get(bool make) noexcept {
        if (m_record != nullptr || (m_section == nullptr && !Open(make))) return m_record;
        void* view = MapViewOfFile(m_section, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, kOwnRecordSize);
        m_record = static_cast<OwnRecord*>(view);
        if (m_record != nullptr && m_made) m_record->magic = kOwnRecordMagic;
        if (m_record != nullptr && m_record->magic != kOwnRecordMagic) m_record = nullptr;
        return m_record;
    }

  private:
    bool Open(bool make) noexcept {
        char name[64];
        WriteName(name);
        m_section = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
        if (m_section == nullptr && make) {
            m_section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           kOwnRecordSize, name);
            m_made = m_section != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
        }
        return m_section != nullptr;
    }

    HANDLE m_section = nullptr;
    OwnRecord* m_record = nullptr;
    bool m_made = false;
};
RecordView gRecord;

}  // namespace

OwnRecord* FindOwnRecord(bool make) noexcept {
    return gRecord.Get(make);
}

}  // namespace Quillet::os::detail
