#include <cstdio>

#include "format/conversions.h"

namespace Quillet::detail {

std::size_t WriteReal(char* dest, std::size_t room, double value, const char* spec) noexcept {
    // "%" or "%." with up to three digits of decimals, then the letter: seven bytes at most.
    // F is printed as f: the values that reach here are finite, where the two agree.
    char printFormat[8] = {'%'};
    int length = 1;
    if (spec[0] != '\0' && IsDecimalDigit(spec[1])) {
        printFormat[length++] = '.';
        for (int i = 1; i <= 3 && IsDecimalDigit(spec[i]); ++i)
            printFormat[length++] = spec[i];
    }
    printFormat[length++] = 'f';
    printFormat[length] = '\0';

    const int printed = std::snprintf(dest, room + 1, printFormat, value);
    if (printed <= 0) return 0;
    // snprintf reports the length it wanted; only what fits was stored.
    return static_cast<std::size_t>(printed) < room ? static_cast<std::size_t>(printed) : room;
}

}  // namespace Quillet::detail
