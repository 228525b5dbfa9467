#pragma once

#include "quillet/types.h"

namespace Quillet::Startup {

// "<Error Code : N (0xH)> = " and the system's text for `code` at `out` (room `size`, NUL
// included): the prefix cut where the room ends, the text whole or not at all. Returns the
// characters written. The text gets the room that the prefix leaves, never more.
int WriteErrorCodeText(ULong code, char* out, int size) noexcept;

}  // namespace Quillet::Startup
