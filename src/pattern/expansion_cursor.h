#pragma once

#include <cstddef>

#include "format/bounded_out.h"
#include "quillet/buffer_formatter.h"

// The two rules by which an expansion advances through its buffer, shared by every walk that
// must give Convert's bytes: literal text is cut so that the NUL still fits, and a handler's
// result is kept inside the room it was given.
namespace Quillet::Tokens {

// Literal text at `at`, cut so that the NUL still fits; returns the characters copied.
inline int CopyRunAt(char* at, int room, const char* run, int length) noexcept {
    const int fits = length < room - 1 ? length : room - 1;
    if (fits <= 0) return 0;
    detail::CopyBlock(at, run, static_cast<std::size_t>(fits));
    return fits;
}

// The characters from `begin` to `end`, counted in int: a run or a token beyond INT_MAX
// characters counts INT_MAX, more than any room holds, instead of wrapping.
inline int CountWithin(const char* begin, const char* end) noexcept {
    return detail::ClampLength(static_cast<std::size_t>(end - begin));
}

// A handler's result, kept inside the room it was given (`room` counts the NUL's byte too).
inline int WrittenWithin(int written, int room) noexcept {
    if (static_cast<unsigned>(written) < static_cast<unsigned>(room)) return written;
    return written < 0 ? 0 : room - 1;
}

}  // namespace Quillet::Tokens
