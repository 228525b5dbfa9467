#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "format/bounded_out.h"

namespace Quillet::detail {

// Field width of a print format: up to three digits; a leading 0 asks for zero fill.
struct PrintWidth {
    int width;
    bool zeroFill;
};

// An integer format spec: the conversion letter and the field width behind it.
struct IntegerSpec {
    char letter;
    PrintWidth field;
};

// Reads the letter and up to three digits; returns where the reading stopped.
QUILLET_FORCE_INLINE const char* ReadIntegerSpec(const char* spec, IntegerSpec& result) noexcept {
    result = {spec[0], {0, false}};
    if (spec[0] == '\0' || spec[0] == '}') return spec;
    const char* digits = spec + 1;
    if (!IsDecimalDigit(digits[0])) return digits;
    result.field = {digits[0] - '0', digits[0] == '0'};
    if (!IsDecimalDigit(digits[1])) return digits + 1;
    result.field.width = result.field.width * 10 + (digits[1] - '0');
    if (!IsDecimalDigit(digits[2])) return digits + 2;
    result.field.width = result.field.width * 10 + (digits[2] - '0');
    return digits + 3;
}

inline constexpr std::uint32_t kPowersOf10[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

struct WidePowersOf10 {
    std::uint64_t values[20];
    constexpr WidePowersOf10() : values{} {
        std::uint64_t power = 1;
        for (std::uint64_t& value : values) {
            value = power;
            power *= 10;
        }
    }
};
inline constexpr WidePowersOf10 kWidePowersOf10{};

// The integers print as 32 or as 64 bits; each width has its own table of powers.
template <class Unsigned>
QUILLET_FORCE_INLINE Unsigned PowerOf10(int exponent) noexcept {
    static_assert(std::is_same_v<Unsigned, std::uint32_t> ||
                  std::is_same_v<Unsigned, std::uint64_t>);
    if constexpr (sizeof(Unsigned) == sizeof(std::uint32_t)) {
        return kPowersOf10[exponent];
    } else {
        return kWidePowersOf10.values[exponent];
    }
}

template <class Unsigned>
inline int CountDecimalDigits(Unsigned value) noexcept {
    constexpr int kBits = std::numeric_limits<Unsigned>::digits;
    // 1233 / 4096 is just above log10(2): the guess is exact or one too small.
    const int guess = (kBits - std::countl_zero(static_cast<Unsigned>(value | 1u))) * 1233 >> 12;
    return guess + ((value | 1u) >= PowerOf10<Unsigned>(guess) ? 1 : 0);
}

template <class Unsigned>
inline int CountHexDigits(Unsigned value) noexcept {
    constexpr int kBits = std::numeric_limits<Unsigned>::digits;
    return (kBits - std::countl_zero(static_cast<Unsigned>(value | 1u)) + 3) / 4;
}

// The library's one table of digit pairs: "00" to "99".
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
template <class Unsigned>
inline void WriteDecimalBackward(char* end, Unsigned value) noexcept {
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

// Writes exactly `count` digits before `end`, zeros ahead of the value's own digits; the value
// is below 10 to the power `count`. Widths up to 4 take no loop.
QUILLET_FORCE_INLINE void WriteDecimalDigitsExactly(char* end, std::uint32_t value,
                                                    int count) noexcept {
    switch (count) {
        case 1:
            end[-1] = static_cast<char>('0' + value);
            return;
        case 2:
            std::memcpy(end - 2, kDigitPairs.text + value * 2, 2);
            return;
        case 3:
        case 4: {
            // value / 100 as a multiplication, exact below 43699: in this large function the
            // compiler would otherwise divide.
            const std::uint32_t high = (value * 5243u) >> 19;
            std::memcpy(end - 2, kDigitPairs.text + (value - high * 100u) * 2, 2);
            if (count == 3) {
                end[-3] = static_cast<char>('0' + high);
            } else {
                std::memcpy(end - 4, kDigitPairs.text + high * 2, 2);
            }
            return;
        }
        default:
            for (; count >= 2; count -= 2) {
                end -= 2;
                std::memcpy(end, kDigitPairs.text + (value % 100) * 2, 2);
                value /= 100;
            }
            if (count == 1) end[-1] = static_cast<char>('0' + value);
    }
}

QUILLET_FORCE_INLINE void WriteHexDigitsExactly(char* end, std::uint32_t value, int count,
                                                const char* alphabet) noexcept {
    for (; count > 0; --count) {
        *--end = alphabet[value & 15u];
        value >>= 4;
    }
}

template <class Unsigned>
inline void WriteHexBackward(char* end, Unsigned value, const char* alphabet) noexcept {
    do {
        *--end = alphabet[value & 15u];
        value >>= 4;
    } while (value != 0);
}

// Writes sign and digits padded to the field width as the C print does (blanks before the
// sign, or zeros between sign and digits). `writeDigits(end)` puts `digitCount` digits
// before `end`. A text longer than the room left is cut at the room.
template <class DigitWriter>
QUILLET_FORCE_INLINE void PutNumberPadded(BoundedOut& out, int digitCount, bool negative,
                                          const PrintWidth& field,
                                          DigitWriter writeDigits) noexcept {
    const int body = digitCount + (negative ? 1 : 0);
    const int pad = field.width > body ? field.width - body : 0;
    const auto total = static_cast<std::size_t>(body + pad);
    if (total <= out.Room()) {
        char* p = out.cursor;
        if (field.zeroFill) {
            if (negative) *p++ = '-';
            FillBlock(p, '0', static_cast<std::size_t>(pad));
            p += pad;
        } else {
            FillBlock(p, ' ', static_cast<std::size_t>(pad));
            p += pad;
            if (negative) *p++ = '-';
        }
        writeDigits(p + digitCount);
        out.cursor = p + digitCount;
        return;
    }
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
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

// %d of the bits read as a signed value, or %u of them, for 32 or 64 bits alike (%lld and
// %llu of the 64).
template <class Unsigned>
QUILLET_FORCE_INLINE void WriteDecimalBits(BoundedOut& out, Unsigned bits, bool asSigned,
                                           const PrintWidth& field) noexcept {
    const bool negative = asSigned && static_cast<std::make_signed_t<Unsigned>>(bits) < 0;
    const Unsigned magnitude = negative ? Unsigned{0} - bits : bits;
    // The fast path of the common "d02", "d04": zero fill that the value does not outgrow.
    // format_differential_test holds it and the general path below to printf.
    if (field.zeroFill && !negative && field.width > 0 && field.width <= 9 &&
        magnitude < kPowersOf10[field.width] &&
        static_cast<std::size_t>(field.width) <= out.Room()) {
        out.cursor += field.width;
        WriteDecimalDigitsExactly(out.cursor, static_cast<std::uint32_t>(magnitude), field.width);
        return;
    }
    PutNumberPadded(out, CountDecimalDigits(magnitude), negative, field,
                    [magnitude](char* end) { WriteDecimalBackward(end, magnitude); });
}

template <class Unsigned>
QUILLET_FORCE_INLINE void WriteHexBits(BoundedOut& out, Unsigned bits, bool upperCase,
                                       const PrintWidth& field) noexcept {
    const char* alphabet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    if (field.zeroFill && field.width > 0 && field.width <= 8 &&
        (static_cast<std::uint64_t>(bits) >> (4 * field.width)) == 0 &&
        static_cast<std::size_t>(field.width) <= out.Room()) {
        out.cursor += field.width;
        WriteHexDigitsExactly(out.cursor, static_cast<std::uint32_t>(bits), field.width, alphabet);
        return;
    }
    PutNumberPadded(out, CountHexDigits(bits), false, field,
                    [bits, alphabet](char* end) { WriteHexBackward(end, bits, alphabet); });
}

// The 32-bit conversions as plain functions: an argument of another unsigned type (the Windows
// unsigned long, an unsigned short) converts to the 32 bits instead of making a template of
// its own width.
QUILLET_FORCE_INLINE void WriteDecimal(BoundedOut& out, std::uint32_t bits, bool asSigned,
                                       const PrintWidth& field) noexcept {
    WriteDecimalBits(out, bits, asSigned, field);
}

QUILLET_FORCE_INLINE void WriteHex(BoundedOut& out, std::uint32_t bits, bool upperCase,
                                   const PrintWidth& field) noexcept {
    WriteHexBits(out, bits, upperCase, field);
}

}  // namespace Quillet::detail
