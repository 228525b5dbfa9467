#pragma once

#include "pattern/expansion_state.h"
#include "quillet/types.h"

namespace Quillet::Utility {

// yyyy MM M dd d HH mm ss of the local time of `*time` (seconds since 1970); 0 for any
// other token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

}  // namespace Quillet::Utility

namespace Quillet::Tokens {

// One part of the local time of `*time`, zero-filled to `width` ("{$:d04}", "{$:d02}", or
// "{$:d}" for width 0), for a caller that has matched the token already; 0 when the
// conversion refuses the moment.
int WriteDatePart(DatePart part, int width, char* out, int outRemaining, const Int64* time);

// The parts of the local time of `seconds`, in the order of DatePart, as the date tokens of
// the running expansion write them; null when the conversion refuses the moment.
const int* LocalTimeParts(ExpansionState& state, Int64 seconds) noexcept;

}  // namespace Quillet::Tokens
