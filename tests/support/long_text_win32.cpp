#include "support/long_text.h"

#include <windows.h>

#include <cstring>

namespace quillet_test {

namespace {

// A multiple of the 64 KiB granularity at which views are placed.
constexpr std::size_t kBlock = std::size_t{16} << 20;

HANDLE BlockOfFill(char fill) {
    HANDLE section = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kBlock), nullptr);
    if (section == nullptr) return nullptr;
    void* view = ::MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, kBlock);
    if (view == nullptr) {
        ::CloseHandle(section);
        return nullptr;
    }
    std::memset(view, fill, kBlock);
    ::UnmapViewOfFile(view);
    return section;
}

bool MapOwnBlock(char* at, char fill, std::string_view text, std::size_t textAt,
                 std::size_t nulAt) {
    if (::VirtualAlloc(at, kBlock, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != at) return false;
    std::memset(at, fill, kBlock);
    std::memcpy(at + textAt, text.data(), text.size());
    if (nulAt < kBlock) at[nulAt] = '\0';
    DWORD previous = 0;
    return ::VirtualProtect(at, kBlock, PAGE_READONLY, &previous) != 0;
}

// The address space is reserved to find a free range and released so that the views can take
// its place; a thread that maps memory in between makes the attempt fail.
char* FreeRange(std::size_t bytes) {
    void* range = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (range == nullptr) return nullptr;
    ::VirtualFree(range, 0, MEM_RELEASE);
    return static_cast<char*>(range);
}

}  // namespace

LongText::LongText(std::size_t length, std::string_view head, char fill, std::string_view tail) {
    const std::size_t last = length / kBlock;
    if (last < 2 || head.size() > kBlock || tail.size() > length - last * kBlock) return;
    HANDLE section = BlockOfFill(fill);
    if (section == nullptr) return;
    m_system = section;
    char* const base = FreeRange((last + 1) * kBlock);
    if (base == nullptr) return;
    const std::size_t end = length - last * kBlock;
    bool mapped = MapOwnBlock(base, fill, head, 0, kBlock);
    std::size_t placed = 1;
    for (; mapped && placed < last; ++placed) {
        char* at = base + placed * kBlock;
        mapped = ::MapViewOfFileEx(section, FILE_MAP_READ, 0, 0, kBlock, at) == at;
    }
    mapped = mapped && MapOwnBlock(base + last * kBlock, fill, tail, end - tail.size(), end);
    m_text = base;
    m_reserved = (mapped ? last + 1 : placed) * kBlock;
    if (!mapped) Release();
}

LongText::~LongText() {
    Release();
}

// Each block is a view of the section or a block of its own (the first and the last).
void LongText::Release() noexcept {
    for (std::size_t i = 0; m_text != nullptr && i < m_reserved / kBlock; ++i) {
        char* at = m_text + i * kBlock;
        if (!::UnmapViewOfFile(at)) ::VirtualFree(at, 0, MEM_RELEASE);
    }
    if (m_system != nullptr) ::CloseHandle(static_cast<HANDLE>(m_system));
    m_text = nullptr;
    m_system = nullptr;
    m_reserved = 0;
}

}  // namespace quillet_test
