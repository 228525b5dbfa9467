#pragma once

#include <cstddef>
#include <cstring>

#include "format/bounded_out.h"

// Small helpers shared by the token handlers. A token is read only within its own
// `tokenLength` characters, so no handler reads past the closing brace or the pattern's NUL.

namespace Quillet::Tokens {

// The first `count` characters of the token are those of `name`. Names are short and most
// tokens differ in their first character: a loop the compiler unrolls beats a library call.
template <std::size_t N>
inline bool SameCharacters(const char* token, const char (&name)[N]) noexcept {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (token[i] != name[i]) return false;
    }
    return true;
}

// True when the token's first characters are `name`.
template <std::size_t N>
inline bool StartsWith(const char* token, int tokenLength, const char (&name)[N]) noexcept {
    return tokenLength >= static_cast<int>(N - 1) && SameCharacters(token, name);
}

// True when the token is exactly `name`.
template <std::size_t N>
inline bool Is(const char* token, int tokenLength, const char (&name)[N]) noexcept {
    return tokenLength == static_cast<int>(N - 1) && SameCharacters(token, name);
}

// Copies `count` characters; the texts of tokens and literal runs are mostly a few
// characters, which a few fixed-size moves copy faster than a loop or a library call.
inline void CopyCharacters(char* to, const char* from, int count) noexcept {
    if (count > 0) detail::CopyBlock(to, from, static_cast<std::size_t>(count));
}

// Copies `length` characters to `out` without a NUL, as many as fit while leaving the byte
// that the scanner's NUL needs. Returns the number copied.
inline int CopyWithin(const char* characters, int length, char* out, int outRemaining) noexcept {
    int count = length < outRemaining - 1 ? length : outRemaining - 1;
    if (characters == nullptr || count <= 0) return 0;
    CopyCharacters(out, characters, count);
    return count;
}

}  // namespace Quillet::Tokens
