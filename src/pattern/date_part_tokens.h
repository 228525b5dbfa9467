#pragma once

#include "quillet/types.h"

namespace Quillet::Utility {

// yyyy MM M dd d HH mm ss of the local time of `*time` (seconds since 1970); 0 for any
// other token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

}  // namespace Quillet::Utility
