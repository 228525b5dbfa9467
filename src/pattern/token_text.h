#pragma once

#include <cstddef>
#include <cstring>

// Small helpers shared by the token handlers. A token is read only within its own
// `tokenLength` characters, so no handler reads past the closing brace or the pattern's NUL.
namespace Quillet::Tokens {

// True when the token's first characters are `name`.
template <std::size_t N>
inline bool StartsWith(const char* token, int tokenLength, const char (&name)[N]) noexcept {
    constexpr int nameLength = static_cast<int>(N - 1);
    return tokenLength >= nameLength && std::memcmp(token, name, nameLength) == 0;
}

// True when the token is exactly `name`.
template <std::size_t N>
inline bool Is(const char* token, int tokenLength, const char (&name)[N]) noexcept {
    return tokenLength == static_cast<int>(N - 1) && std::memcmp(token, name, N - 1) == 0;
}

// Copies `count` characters; the texts of tokens and literal runs are mostly a few
// characters, which a loop copies faster than a library call.
inline void CopyCharacters(char* to, const char* from, int count) noexcept {
    if (count > 16) {
        std::memcpy(to, from, static_cast<std::size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        to[i] = from[i];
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
