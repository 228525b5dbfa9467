#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace quillet_test {

// A buffer of `size` bytes with guard bytes on either side, to prove that a writer stays
// inside the room it was given.
class CanaryBuffer {
public:
    static constexpr int kGuard = 32;
    static constexpr unsigned char kCanary = 0xA5;

    explicit CanaryBuffer(int size) : m_size(size), m_bytes(size + 2 * kGuard, kCanary) {}

    char* data() { return reinterpret_cast<char*>(m_bytes.data() + kGuard); }
    int size() const { return m_size; }

    bool GuardsIntact() const {
        for (int i = 0; i < kGuard; ++i) {
            if (m_bytes[i] != kCanary || m_bytes[kGuard + m_size + i] != kCanary) return false;
        }
        return true;
    }
    // True when a NUL lies inside the buffer (always false for a buffer of size 0).
    bool TerminatedInside() const {
        return m_size > 0 && std::memchr(m_bytes.data() + kGuard, 0, m_size) != nullptr;
    }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(m_bytes.data() + kGuard)); }

private:
    int m_size;
    std::vector<unsigned char> m_bytes;
};

}  // namespace quillet_test
