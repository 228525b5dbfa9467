#pragma once

#include <cstddef>
#include <string_view>

namespace quillet_test {

// A read-only NUL-terminated text of `length` characters, `head` + `fill`... + `tail`, that
// costs a few mebibytes whatever its length: one block of fill characters mapped again and
// again, with the head and the tail in blocks of their own. For texts beyond the int range
// without allocating them. Data() is null where the system refuses the mapping, and under
// the thread sanitizer, whose records of the reads would cost gigabytes.
class LongText {
  public:
    LongText(std::size_t length, std::string_view head, char fill, std::string_view tail);
    ~LongText();
    LongText(const LongText&) = delete;
    LongText& operator=(const LongText&) = delete;

    const char* Data() const noexcept { return m_text; }

  private:
    void Release() noexcept;

    char* m_text = nullptr;
    std::size_t m_reserved = 0;  // bytes of address space, a whole number of blocks
    void* m_system = nullptr;    // the mapping's start, or the section it shows
};

}  // namespace quillet_test
