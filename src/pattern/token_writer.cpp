#include "pattern/token_writer.h"

#include "pattern/token_text.h"

namespace Quillet::Tokens {

namespace {

// The writers serve fixed formats of small widths; the scratch holds the sign, ten digits
// and the widest fill.
constexpr int kMaxWidth = 8;
constexpr int kScratchSize = 24;

int Emit(const char* text, int length, char* out, int outRemaining) noexcept {
    if (outRemaining <= 0) return 0;
    int count = length < outRemaining - 1 ? length : outRemaining - 1;
    if (count < 0) count = 0;
    if (count > 0) CopyCharacters(out, text, count);
    out[count] = '\0';
    return count;
}

// Writes the digits of `value` in `base` backwards, ending before `end`; returns the first.
char* DigitsBefore(char* end, std::uint32_t value, std::uint32_t base) noexcept {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    do {
        *--end = kDigits[value % base];
        value /= base;
    } while (value != 0);
    return end;
}

int Clamp(int width) noexcept {
    return width < 0 ? 0 : (width > kMaxWidth ? kMaxWidth : width);
}

// The common case of the date parts and fractions: 0 to 9999 in at most four characters,
// written in place when the room allows the whole text.
bool WriteSmall(int value, int width, bool zeroFill, char* out, int outRemaining, int& written) {
    if (value < 0 || value > 9999 || width > 4) return false;
    const int digits = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    const int total = width > digits ? width : digits;
    if (total >= outRemaining) return false;
    char* p = out + total;
    *p = '\0';
    for (int i = 0; i < digits; ++i, value /= 10)
        *--p = static_cast<char>('0' + value % 10);
    while (p > out)
        *--p = zeroFill ? '0' : ' ';
    written = total;
    return true;
}

}  // namespace

int WriteAnyText(const char* characters, int length, char* out, int outRemaining) noexcept {
    return Emit(characters, characters ? length : 0, out, outRemaining);
}

int WriteAnyDecimal(int value, int width, bool zeroFill, char* out, int outRemaining) noexcept {
    if (int written = 0; WriteSmall(value, width, zeroFill, out, outRemaining, written)) {
        return written;
    }
    char scratch[kScratchSize];
    char* const end = scratch + kScratchSize;
    const bool negative = value < 0;
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char* first = DigitsBefore(end, magnitude, 10);
    const int total = Clamp(width);
    const int signWidth = negative ? 1 : 0;
    const char fill = zeroFill ? '0' : ' ';
    if (zeroFill) {
        while (end - first + signWidth < total)
            *--first = fill;
        if (negative) *--first = '-';
    } else {
        if (negative) *--first = '-';
        while (end - first < total)
            *--first = fill;
    }
    return Emit(first, static_cast<int>(end - first), out, outRemaining);
}

int WriteAnyHex(std::uint32_t value, int width, char* out, int outRemaining) noexcept {
    char scratch[kScratchSize];
    char* const end = scratch + kScratchSize;
    char* first = DigitsBefore(end, value, 16);
    const int total = Clamp(width);
    while (end - first < total)
        *--first = '0';
    return Emit(first, static_cast<int>(end - first), out, outRemaining);
}

}  // namespace Quillet::Tokens
