#pragma once

namespace Quillet::Tokens {

// The standard tokens (ProcessID, GlobalMap, MDC, NDC, tab): what OnToken_Standard writes,
// callable inside the library without going through the exported entry.
int StandardToken(const char* token, int tokenLength, char* out, int outRemaining);

}  // namespace Quillet::Tokens
