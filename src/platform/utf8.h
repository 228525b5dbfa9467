// UTF-8 decoding into wide characters, shared by the POSIX os layer and WString.
#pragma once

namespace Quillet::utf8 {

// Decodes UTF-8 into `out` (room for `size` wide characters, the zero included) and returns
// the characters written, the zero not counted. Reads `length` bytes, or up to the NUL when
// `length` is negative, and stops early at a NUL in either case. A malformed or truncated
// sequence becomes U+FFFD; a code point above U+FFFF takes a surrogate pair where wchar_t
// has 16 bits. Output that does not fit is cut at a whole character.
int DecodeToWide(const char* text, int length, wchar_t* out, int size) noexcept;

}  // namespace Quillet::utf8
