#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/inlining.h"

namespace Quillet::detail {

// Copies at most 16 characters with a few fixed-size moves, which never call the library
// (literal runs and names are short: B1 and B2). Reads and writes stay inside the block.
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

// The one output of the library's writers, over a caller's buffer of `size` bytes (the NUL's
// byte included). Writers put characters into [cursor, limit) and never a NUL: `limit` is the
// buffer's last byte, kept for the NUL, so Room() counts characters only and no write can push
// the NUL out of the buffer. Whoever opens the output over a buffer closes it with Finish(),
// which writes the one NUL at the cursor and gives the characters written.
struct BoundedOut {
    char* start;
    char* cursor;
    char* limit;

    // `size` must be at least 1.
    static BoundedOut Over(char* buffer, int size) noexcept {
        return {buffer, buffer, buffer + (size - 1)};
    }
    int Finish() noexcept {
        *cursor = '\0';
        return static_cast<int>(cursor - start);
    }

    std::size_t Room() const noexcept { return static_cast<std::size_t>(limit - cursor); }

    // A bounded copy: as many of the characters as fit.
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

    // The characters written since `from`, a cursor this output had before.
    int WrittenSince(const char* from) const noexcept { return static_cast<int>(cursor - from); }
};

// A text padded with blanks to `width` (behind it when `leftAligned`), cut at the room left:
// the engine's text conversion, and the layout's names written without the engine.
QUILLET_FORCE_INLINE void PutPadded(BoundedOut& out, const char* characters, int length,
                                    long long width, bool leftAligned) noexcept {
    const int count = length > 0 ? length : 0;
    const auto pad = static_cast<std::size_t>(width > count ? width - count : 0);
    if (leftAligned) {
        out.Put(characters, static_cast<std::size_t>(count));
        out.Fill(' ', pad);
    } else {
        out.Fill(' ', pad);
        out.Put(characters, static_cast<std::size_t>(count));
    }
}

inline bool IsDecimalDigit(char c) noexcept {
    return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u;
}

}  // namespace Quillet::detail
