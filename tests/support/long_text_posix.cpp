#include "support/long_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace quillet_test {

namespace {

constexpr std::size_t kBlock = std::size_t{16} << 20;

// A file of one block of `fill`, unlinked at once: the mapping keeps it.
int BlockOfFill(char fill) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return -1;
    const int descriptor = ::dup(::fileno(file));
    std::fclose(file);
    if (descriptor < 0 || ::ftruncate(descriptor, kBlock) != 0) return -1;
    void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (block == MAP_FAILED) return -1;
    std::memset(block, fill, kBlock);
    ::munmap(block, kBlock);
    return descriptor;
}

bool MapBlock(char* at, int descriptor) {
    return ::mmap(at, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, descriptor, 0) != MAP_FAILED;
}

// A private writable block at `at`, filled and then made read-only.
bool MapOwnBlock(char* at, char fill, std::string_view text, std::size_t textAt,
                 std::size_t nulAt) {
    void* block =
        ::mmap(at, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (block == MAP_FAILED) return false;
    std::memset(at, fill, kBlock);
    std::memcpy(at + textAt, text.data(), text.size());
    if (nulAt < kBlock) at[nulAt] = '\0';
    return ::mprotect(at, kBlock, PROT_READ) == 0;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
#define QUILLET_TEST_RECORDS_EVERY_READ 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILLET_TEST_RECORDS_EVERY_READ 1
#endif
#endif

LongText::LongText(std::size_t length, std::string_view head, char fill, std::string_view tail) {
#if defined(QUILLET_TEST_RECORDS_EVERY_READ)
    // The thread sanitizer records every byte read in shadow memory of its own, several times
    // the text's size: the gigabytes that the mapping saves. Data() stays null.
    return;
#endif
    const std::size_t last = length / kBlock;  // the block with the tail's end and the NUL
    if (last < 2 || head.size() > kBlock || tail.size() > length - last * kBlock) return;
    const std::size_t bytes = (last + 1) * kBlock;
    void* reserved =
        ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return;
    m_reserved = bytes;
    char* const base = static_cast<char*>(reserved);
    m_system = base;
    const int descriptor = BlockOfFill(fill);
    if (descriptor < 0) return;
    bool mapped = true;
    for (std::size_t i = 1; mapped && i < last; ++i)
        mapped = MapBlock(base + i * kBlock, descriptor);
    ::close(descriptor);
    const std::size_t end = length - last * kBlock;
    if (mapped && MapOwnBlock(base, fill, head, 0, kBlock) &&
        MapOwnBlock(base + last * kBlock, fill, tail, end - tail.size(), end)) {
        m_text = base;
    }
}

LongText::~LongText() {
    Release();
}

void LongText::Release() noexcept {
    if (m_system != nullptr) ::munmap(m_system, m_reserved);
    m_text = nullptr;
    m_system = nullptr;
}

}  // namespace quillet_test
