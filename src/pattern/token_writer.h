#pragma once

#include <cstdint>
#include <cstring>

#include "format/bounded_out.h"

// Direct writers for the fixed formats of the hot tokens (date parts, fractions, the thread
// id, plain texts). Each writes exactly what the engine writes for the same template, cut at
// the room left and followed by a NUL inside it, without walking a template. The common
// cases (small values that fit whole) are inline; the rest goes to the general writers.
namespace Quillet::Tokens {

// The general form of WriteText: the text cut at the room left.
int WriteAnyText(const char* characters, int length, char* out, int outRemaining) noexcept;

// The text as "{$}" writes it; a text that fits whole is copied in place.
inline int WriteText(const char* characters, int length, char* out, int outRemaining) noexcept {
    if (characters != nullptr && length > 0 && length < outRemaining) {
        detail::CopyBlock(out, characters, static_cast<std::size_t>(length));
        out[length] = '\0';
        return length;
    }
    return WriteAnyText(characters, length, out, outRemaining);
}

// The general form of WriteDecimal and WriteHexZeroFilled.
int WriteAnyDecimal(int value, int width, bool zeroFill, char* out, int outRemaining) noexcept;
int WriteAnyHex(std::uint32_t value, int width, char* out, int outRemaining) noexcept;

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void PutDigitPair(char* out, unsigned value) noexcept {
    std::memcpy(out, kDigitPairs + 2 * value, 2);
}

// `value` as printf's "%d", "%Wd" or "%0Wd" writes it: at least `width` characters, filled
// on the left with blanks, or with zeros behind the sign when `zeroFill`. Widths of up to 8.
inline int WriteDecimal(int value, int width, bool zeroFill, char* out, int outRemaining) noexcept {
    const auto v = static_cast<unsigned>(value);
    if (v < 100u && width <= 2 && outRemaining > 2) {
        if (v >= 10u || (width == 2 && zeroFill)) {
            PutDigitPair(out, v);
            out[2] = '\0';
            return 2;
        }
        if (width == 2) {
            out[0] = ' ';
            out[1] = static_cast<char>('0' + v);
            out[2] = '\0';
            return 2;
        }
        out[0] = static_cast<char>('0' + v);
        out[1] = '\0';
        return 1;
    }
    if (zeroFill && outRemaining > width) {
        if (width == 4 && v < 10000u) {
            PutDigitPair(out, v / 100);
            PutDigitPair(out + 2, v % 100);
            out[4] = '\0';
            return 4;
        }
        if (width == 3 && v < 1000u) {
            out[0] = static_cast<char>('0' + v / 100);
            PutDigitPair(out + 1, v % 100);
            out[3] = '\0';
            return 3;
        }
    }
    return WriteAnyDecimal(value, width, zeroFill, out, outRemaining);
}

// `value` as printf's "%0WX" writes it: upper-case hexadecimal of at least `width` digits
// (up to 8).
inline int WriteHexZeroFilled(std::uint32_t value, int width, char* out,
                              int outRemaining) noexcept {
    if (width == 4 && value <= 0xFFFFu && outRemaining > 4) {
        constexpr char kHex[] = "0123456789ABCDEF";
        out[0] = kHex[value >> 12];
        out[1] = kHex[(value >> 8) & 0xF];
        out[2] = kHex[(value >> 4) & 0xF];
        out[3] = kHex[value & 0xF];
        out[4] = '\0';
        return 4;
    }
    return WriteAnyHex(value, width, out, outRemaining);
}

}  // namespace Quillet::Tokens
