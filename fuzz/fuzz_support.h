#pragma once

// Shared pieces of the fuzz targets: the input split into fields, guarded output buffers and
// the invariant check that aborts on a violation.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition)                                                   \
    do {                                                                        \
        if (!(condition)) ::quillet_fuzz::Fail(__FILE__, __LINE__, #condition); \
    } while (0)

namespace quillet_fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: invariant violated: %s\n", file, line, what);
    std::abort();
}

// The input as NUL-separated fields, so that seeds stay readable text. A missing field reads
// as absent (Has is false) and as the empty text.
class Fields {
  public:
    Fields(const std::uint8_t* data, std::size_t size) {
        const char* text = reinterpret_cast<const char*>(data);
        std::size_t begin = 0;
        for (std::size_t i = 0; i <= size; ++i) {
            if (i == size || text[i] == '\0') {
                m_fields.emplace_back(text + begin, i - begin);
                begin = i + 1;
            }
        }
        m_data = text;
        m_size = size;
    }

    bool Has(std::size_t index) const { return index < m_fields.size(); }
    std::string_view Text(std::size_t index) const {
        return Has(index) ? m_fields[index] : std::string_view{};
    }
    // Everything from field `index` to the end of the input, NUL bytes included.
    std::string_view Rest(std::size_t index) const {
        if (!Has(index)) return {};
        const std::size_t offset = static_cast<std::size_t>(m_fields[index].data() - m_data);
        return {m_data + offset, m_size - offset};
    }
    // A decimal number with an optional sign; wraps like the unsigned arithmetic it uses, so
    // that every 64-bit value can be reached. No digits give `fallback`.
    std::int64_t Number(std::size_t index, std::int64_t fallback = 0) const {
        std::string_view s = Text(index);
        std::size_t i = 0;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        if (i == s.size() || s[i] < '0' || s[i] > '9') return fallback;
        std::uint64_t value = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            value = value * 10 + (s[i] - '0');
        return static_cast<std::int64_t>(negative ? 0 - value : value);
    }
    std::int64_t NumberIn(std::size_t index, std::int64_t low, std::int64_t high,
                          std::int64_t fallback) const {
        const std::int64_t value = Number(index, fallback);
        return value < low ? low : value > high ? high : value;
    }

  private:
    std::vector<std::string_view> m_fields;
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Text in a heap block of exactly its length (plus the NUL when asked for), so that a read
// past its end lands in the sanitizer's red zone instead of in spare capacity.
class ExactText {
  public:
    ExactText(std::string_view text, bool terminated)
        : m_length(text.size()),
          m_block(static_cast<char*>(std::malloc(Bytes(text.size(), terminated)))) {
        if (!text.empty()) std::memcpy(m_block, text.data(), text.size());
        if (terminated) m_block[text.size()] = '\0';
    }
    ~ExactText() { std::free(m_block); }
    ExactText(const ExactText&) = delete;
    ExactText& operator=(const ExactText&) = delete;

    const char* data() const { return m_block; }
    char* data() { return m_block; }
    int length() const { return static_cast<int>(m_length); }

  private:
    static std::size_t Bytes(std::size_t length, bool terminated) {
        const std::size_t bytes = length + (terminated ? 1 : 0);
        return bytes > 0 ? bytes : 1;  // never malloc(0), whose result may be null
    }
    std::size_t m_length;
    char* m_block;
};

// An output buffer of `size` bytes between guard bytes, pre-filled with `fill`.
class GuardedBuffer {
  public:
    static constexpr int kGuard = 64;
    static constexpr unsigned char kCanary = 0xA5;

    GuardedBuffer(int size, unsigned char fill)
        : m_size(size), m_bytes(static_cast<std::size_t>(size) + 2 * kGuard, kCanary) {
        std::memset(m_bytes.data() + kGuard, fill, static_cast<std::size_t>(size));
    }

    char* data() { return reinterpret_cast<char*>(m_bytes.data() + kGuard); }
    const char* data() const { return reinterpret_cast<const char*>(m_bytes.data() + kGuard); }
    int size() const { return m_size; }

    bool GuardsIntact() const {
        for (int i = 0; i < kGuard; ++i) {
            if (m_bytes[i] != kCanary) return false;
            if (m_bytes[kGuard + static_cast<std::size_t>(m_size) + i] != kCanary) return false;
        }
        return true;
    }

  private:
    int m_size;
    std::vector<unsigned char> m_bytes;
};

// The invariants of every writer into a caller's buffer: nothing outside the buffer, the
// count within the room, and the NUL at the count's position.
inline void CheckWritten(const GuardedBuffer& buffer, int count) {
    FUZZ_CHECK(buffer.GuardsIntact());
    if (buffer.size() == 0) {
        FUZZ_CHECK(count == 0);
        return;
    }
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(count < buffer.size());
    FUZZ_CHECK(buffer.data()[count] == '\0');
}

// The same call into two buffers filled differently must give the same count and the same
// bytes up to it: a count that claims bytes the writer never wrote shows up as a difference.
inline void CheckSameText(const GuardedBuffer& first, int firstCount, const GuardedBuffer& second,
                          int secondCount) {
    FUZZ_CHECK(firstCount == secondCount);
    if (firstCount > 0) {
        FUZZ_CHECK(std::memcmp(first.data(), second.data(), static_cast<std::size_t>(firstCount)) ==
                   0);
    }
}

}  // namespace quillet_fuzz
