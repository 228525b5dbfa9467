#pragma once

#include <cstddef>
#include <string_view>

// What a row's writer makes of the characters behind the token's name, stated in the row so
// that the pattern check reads it from the same table as the handlers.
namespace Quillet::Tokens {

enum class TailUse {
    Ignored,  // never looked at
    Spec,     // a format spec for the value (":-8"), or characters giving its default text
    Key,      // one separator, then the key of a context map
};

// The key of a Key tail: the characters behind its one separator (":" by convention), which
// is not examined. False for an empty key, with which the writer asks no map.
constexpr bool ReadContextKey(const char* tail, int tailLength, std::string_view& key) noexcept {
    if (tailLength <= 1) return false;
    key = std::string_view(tail + 1, static_cast<std::size_t>(tailLength - 1));
    return true;
}

// A width tail: none, or ":N", ":-N" or ":+N" with one to three digits and nothing else, as the
// engine reads it for a text (blank-filled, on the right for "-"). The one reader of widths
// that the level's writers and the compiled layout share.
struct WidthTail {
    int width;
    bool leftAligned;
};

// False for any other tail, which the engine then reads itself.
constexpr bool ReadWidthTail(const char* tail, int tailLength, WidthTail& read) noexcept {
    read = {0, false};
    if (tailLength == 0) return true;
    if (tail[0] != ':') return false;
    // A layout's usual width, ":-8", read without the loop.
    const auto lastDigit = static_cast<unsigned>(tail[tailLength - 1] - '0');
    if (tailLength == 3 && (tail[1] == '-' || tail[1] == '+') && lastDigit <= 9u) {
        read = {static_cast<int>(lastDigit), tail[1] == '-'};
        return true;
    }
    if (tailLength < 2) return false;
    int at = 1;
    read.leftAligned = tail[1] == '-';
    if (read.leftAligned || tail[1] == '+') ++at;
    const int digits = tailLength - at;
    if (digits < 1 || digits > 3) return false;
    for (; at < tailLength; ++at) {
        const auto digit = static_cast<unsigned>(tail[at] - '0');
        if (digit > 9u) return false;
        read.width = read.width * 10 + static_cast<int>(digit);
    }
    return true;
}

}  // namespace Quillet::Tokens
