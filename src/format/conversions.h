#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "format/bounded_out.h"
#include "format/integer_text.h"

namespace Quillet::detail {

// Fixed-point text of `value` for a spec beginning with f or F, written into `dest`, which has
// room for `room` characters and a NUL. Returns the characters stored, at most `room`.
std::size_t WriteReal(char* dest, std::size_t room, double value, const char* spec) noexcept;

inline void WriteRealAt(BoundedOut& out, double value, const char* spec) noexcept {
    out.cursor += WriteReal(out.cursor, out.Room(), value, spec);
}

// The conversion of an integer argument that carries a format spec, read into `parsed`: the
// print sees the 32 or the 64 bits; `isSigned` tells how f reads them.
template <class Unsigned>
QUILLET_FORCE_INLINE void WriteIntegerBits(BoundedOut& out, Unsigned bits, bool isSigned,
                                           const char* spec, const IntegerSpec& parsed) noexcept {
    // The library's own templates use d, X and x: test them before the rest.
    if (parsed.letter == 'd') {
        WriteDecimalBits(out, bits, true, parsed.field);
        return;
    }
    if (parsed.letter == 'X' || parsed.letter == 'x') {
        WriteHexBits(out, bits, parsed.letter == 'X', parsed.field);
        return;
    }
    switch (parsed.letter) {
        case 'D':
            WriteDecimalBits(out, bits, true, parsed.field);
            return;
        case 'u':
        case 'U':
            WriteDecimalBits(out, bits, false, parsed.field);
            return;
        case 'c':
        case 'C':
            out.PutChar(static_cast<char>(bits & 0xFFu));
            return;
        case 'f':
        case 'F':
            WriteRealAt(out,
                        isSigned
                            ? static_cast<double>(static_cast<std::make_signed_t<Unsigned>>(bits))
                            : static_cast<double>(bits),
                        spec);
            return;
        default:
            return;
    }
}

QUILLET_FORCE_INLINE void WriteInteger(BoundedOut& out, std::uint32_t bits, bool isSigned,
                                       const char* spec, const IntegerSpec& parsed) noexcept {
    WriteIntegerBits(out, bits, isSigned, spec, parsed);
}

QUILLET_FORCE_INLINE void WriteInteger(BoundedOut& out, std::uint32_t bits, bool isSigned,
                                       const char* spec) noexcept {
    IntegerSpec parsed;
    ReadIntegerSpec(spec, parsed);
    WriteInteger(out, bits, isSigned, spec, parsed);
}

inline bool IsAsciiSpace(char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a number as atoi does (white space, one sign, digits), saturating instead of
// overflowing: a width beyond int is bounded by the room left anyway.
inline long long ReadAtoiNumber(const char* text) noexcept {
    while (IsAsciiSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; IsDecimalDigit(*text); ++text) {
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    }
    if (negative) return value > -static_cast<long long>(INT_MIN) ? INT_MIN : -value;
    return value > INT_MAX ? INT_MAX : value;
}

QUILLET_FORCE_INLINE void WriteText(BoundedOut& out, const char* characters, int length,
                                    const char* spec) noexcept {
    if (characters == nullptr) {
        out.Put("null", 4);
        return;
    }
    const bool leftAligned = spec[0] == '-';
    const long long width = ReadAtoiNumber(leftAligned || spec[0] == '+' ? spec + 1 : spec);
    PutPadded(out, characters, length, width, leftAligned);
}

}  // namespace Quillet::detail
