#pragma once

#include <cstddef>
#include <cstring>

namespace Quillet::detail {

// The writable part of a caller's buffer. Text goes into [cursor, limit); the byte at `limit`
// is kept free for the terminating NUL, so no write below can push the NUL out of the buffer.
struct BoundedOut {
    char* cursor;
    char* limit;

    std::size_t Room() const noexcept { return static_cast<std::size_t>(limit - cursor); }

    void Put(const char* characters, std::size_t count) noexcept {
        if (count > Room()) count = Room();
        std::memcpy(cursor, characters, count);
        cursor += count;
    }
    void Fill(char character, std::size_t count) noexcept {
        if (count > Room()) count = Room();
        std::memset(cursor, character, count);
        cursor += count;
    }
    void PutChar(char character) noexcept {
        if (cursor < limit) *cursor++ = character;
    }
};

inline bool IsDecimalDigit(char c) noexcept {
    return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u;
}

}  // namespace Quillet::detail
