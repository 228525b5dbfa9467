#pragma once

#include "quillet/pattern_check.h"

namespace Quillet::Tokens {

// One token of a pattern and the literal text before it, as offsets into the pattern.
struct TokenSpan {
    int runStart;
    int runLength;
    int start;  // behind the "{"
    int length;
    bool closed;
};

// Walks a pattern as Convert does: a "{" opens a token up to the next "}", or to the end of
// the text when none follows. The pattern must not be null.
class TokenWalk {
  public:
    explicit TokenWalk(const char* pattern) noexcept : m_pattern(pattern) {}
    // The next token, or false at the end; then TailStart and Length describe the rest.
    bool Next(TokenSpan& span) noexcept;
    // The literal text behind the last token (empty when that token was left open).
    int TailStart() const noexcept { return m_at; }
    int Length() const noexcept { return m_end; }

  private:
    const char* m_pattern;
    int m_at = 0;
    int m_end = -1;  // known once the walk has reached the NUL
};

// What the handlers of `kind` make of one token; the offsets in the result are relative to
// the token's first character. `key` and `keyLength` are a user pattern's key.
PatternTokenInfo ClassifyToken(const char* token, int tokenLength, enPatternKind kind,
                               const char* key, int keyLength) noexcept;

}  // namespace Quillet::Tokens
