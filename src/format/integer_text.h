#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "format/bounded_out.h"

namespace Quillet::detail {

// Field width of a print format: up to three digits; a leading 0 asks for zero fill.
struct PrintWidth {
    int width;
    bool zeroFill;
};

inline PrintWidth ReadPrintWidth(const char* digits) noexcept {
    PrintWidth result{0, digits[0] == '0'};
    for (int i = 0; i < 3 && IsDecimalDigit(digits[i]); ++i) {
        result.width = result.width * 10 + (digits[i] - '0');
    }
    return result;
}

inline int CountDecimalDigits(std::uint32_t value) noexcept {
    static constexpr std::uint32_t kPowersOf10[] = {
        1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
    // 1233 / 4096 is just above log10(2): the guess is exact or one too small.
    const int guess = (32 - std::countl_zero(value | 1u)) * 1233 >> 12;
    return guess + ((value | 1u) >= kPowersOf10[guess] ? 1 : 0);
}

inline int CountHexDigits(std::uint32_t value) noexcept {
    return (32 - std::countl_zero(value | 1u) + 3) / 4;
}

struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text{} {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs kDigitPairs{};

// Writes the digits so that the last one lies just before `end`.
inline void WriteDecimalBackward(char* end, std::uint32_t value) noexcept {
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs.text + (value % 100) * 2, 2);
        value /= 100;
    }
    if (value >= 10) {
        std::memcpy(end - 2, kDigitPairs.text + value * 2, 2);
    } else {
        end[-1] = static_cast<char>('0' + value);
    }
}

inline void WriteHexBackward(char* end, std::uint32_t value, const char* alphabet) noexcept {
    do {
        *--end = alphabet[value & 15u];
        value >>= 4;
    } while (value != 0);
}

// Writes sign and digits padded to the field width as the C print does (blanks before the
// sign, or zeros between sign and digits). `writeDigits(end)` puts `digitCount` digits
// before `end`. A text longer than the room left is cut at the room.
template <class DigitWriter>
inline void WritePadded(BoundedOut& out, int digitCount, bool negative, PrintWidth field,
                        DigitWriter writeDigits) noexcept {
    const int body = digitCount + (negative ? 1 : 0);
    const int pad = field.width > body ? field.width - body : 0;
    const auto total = static_cast<std::size_t>(body + pad);
    if (total <= out.Room()) {
        char* p = out.cursor;
        if (field.zeroFill) {
            if (negative) *p++ = '-';
            std::memset(p, '0', static_cast<std::size_t>(pad));
            p += pad;
        } else {
            std::memset(p, ' ', static_cast<std::size_t>(pad));
            p += pad;
            if (negative) *p++ = '-';
        }
        writeDigits(p + digitCount);
        out.cursor = p + digitCount;
        return;
    }
    char digits[16];
    writeDigits(digits + digitCount);
    if (field.zeroFill) {
        if (negative) out.PutChar('-');
        out.Fill('0', static_cast<std::size_t>(pad));
    } else {
        out.Fill(' ', static_cast<std::size_t>(pad));
        if (negative) out.PutChar('-');
    }
    out.Put(digits, static_cast<std::size_t>(digitCount));
}

// %d of the 32 bits read as a signed value, or %u of them.
inline void WriteDecimal(BoundedOut& out, std::uint32_t bits, bool asSigned,
                         PrintWidth field) noexcept {
    const bool negative = asSigned && static_cast<std::int32_t>(bits) < 0;
    const std::uint32_t magnitude = negative ? 0u - bits : bits;
    WritePadded(out, CountDecimalDigits(magnitude), negative, field,
                [magnitude](char* end) { WriteDecimalBackward(end, magnitude); });
}

inline void WriteHex(BoundedOut& out, std::uint32_t bits, bool upperCase,
                     PrintWidth field) noexcept {
    const char* alphabet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    WritePadded(out, CountHexDigits(bits), false, field,
                [bits, alphabet](char* end) { WriteHexBackward(end, bits, alphabet); });
}

}  // namespace Quillet::detail
