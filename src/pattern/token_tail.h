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

}  // namespace Quillet::Tokens
