#pragma once

#include "pattern/pattern_scanner.h"
#include "quillet/pattern_check.h"

namespace Quillet::Tokens {

// What the handlers of `kind` make of one token; the offsets in the result are relative to
// the token's first character. `key` and `keyLength` are a user pattern's key.
PatternTokenInfo ClassifyToken(const char* token, int tokenLength, enPatternKind kind,
                               const char* key, int keyLength) noexcept;

}  // namespace Quillet::Tokens
