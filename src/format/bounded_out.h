#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/inlining.h"

namespace Quillet::detail {

// Copies at most 16 characters with a few fixed-size moves, which never call the library:
// a caller's fast path that uses only these needs no saved registers. Reads and writes stay
// inside the block.
inline void CopyShortBlock(char* dest, const char* source, std::size_t count) noexcept {
    if (count <= 1) {
        if (count == 1) *dest = *source;
    } else if (count < 4) {
        std::uint16_t head, tail;
        std::memcpy(&head, source, 2);
        std::memcpy(&tail, source + count - 2, 2);
        std::memcpy(dest, &head, 2);
        std::memcpy(dest + count - 2, &tail, 2);
    } else if (count < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, source, 4);
        std::memcpy(&tail, source + count - 4, 4);
        std::memcpy(dest, &head, 4);
        std::memcpy(dest + count - 4, &tail, 4);
    } else {
        std::uint64_t head, tail;
        std::memcpy(&head, source, 8);
        std::memcpy(&tail, source + count - 8, 8);
        std::memcpy(dest, &head, 8);
        std::memcpy(dest + count - 8, &tail, 8);
    }
}

// Fills at most 16 characters the same way.
inline void FillShortBlock(char* dest, char character, std::size_t count) noexcept {
    if (count <= 1) {
        if (count == 1) *dest = character;
        return;
    }
    const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(character);
    char bytes[8];
    std::memcpy(bytes, &pattern, 8);
    if (count < 4) {
        std::memcpy(dest, bytes, 2);
        std::memcpy(dest + count - 2, bytes, 2);
    } else if (count < 8) {
        std::memcpy(dest, bytes, 4);
        std::memcpy(dest + count - 4, bytes, 4);
    } else {
        std::memcpy(dest, bytes, 8);
        std::memcpy(dest + count - 8, bytes, 8);
    }
}

// Copies a block of any length: literal runs and paddings are mostly a few characters long,
// which the fixed-size moves copy faster than a library call.
inline void CopyBlock(char* dest, const char* source, std::size_t count) noexcept {
    if (count > 16) {
        std::memcpy(dest, source, count);
        return;
    }
    CopyShortBlock(dest, source, count);
}

inline void FillBlock(char* dest, char character, std::size_t count) noexcept {
    if (count > 16) {
        std::memset(dest, character, count);
        return;
    }
    FillShortBlock(dest, character, count);
}

// The writable part of a caller's buffer. Text goes into [cursor, limit); the byte at `limit`
// is kept free for the terminating NUL, so no write below can push the NUL out of the buffer.
struct BoundedOut {
    char* cursor;
    char* limit;

    std::size_t Room() const noexcept { return static_cast<std::size_t>(limit - cursor); }

    void Put(const char* characters, std::size_t count) noexcept {
        if (count > Room()) count = Room();
        CopyBlock(cursor, characters, count);
        cursor += count;
    }
    void Fill(char character, std::size_t count) noexcept {
        if (count > Room()) count = Room();
        FillBlock(cursor, character, count);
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
