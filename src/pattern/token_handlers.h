#pragma once

#include "quillet/types.h"

// The handlers that no public header declares: the date parts and the file name's tokens.
// OnToken_Standard and OnToken_Layout are declared in quillet/pattern.h.
namespace Quillet::Utility {

// yyyy MM M dd d HH mm ss of the local time of `*time` (seconds since 1970); 0 for any
// other token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

// Expands one token of a file-name pattern: the standard tokens, then ProcessName, Temp,
// AppPath and HomePath, then the date parts of `*time`; any other token is written back with
// its braces. Writes within `outRemaining` (NUL included), cutting what does not fit.
int OnToken_FileName(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

}  // namespace Quillet::Utility
