#pragma once

#include <cstdint>

// Direct writers for the fixed formats of the hot tokens (date parts, fractions, the thread
// id, plain texts). Each writes exactly what the engine writes for the same template, cut at
// the room left and followed by a NUL inside it, without walking a template.
namespace Quillet::Tokens {

// The text as "{$}" writes it.
int WriteText(const char* characters, int length, char* out, int outRemaining) noexcept;

// `value` as printf's "%d", "%Wd" or "%0Wd" writes it: at least `width` characters, filled
// on the left with blanks, or with zeros behind the sign when `zeroFill`. Widths of up to 8.
int WriteDecimal(int value, int width, bool zeroFill, char* out, int outRemaining) noexcept;

// `value` as printf's "%0WX" writes it: upper-case hexadecimal of at least `width` digits
// (up to 8).
int WriteHexZeroFilled(std::uint32_t value, int width, char* out, int outRemaining) noexcept;

}  // namespace Quillet::Tokens
