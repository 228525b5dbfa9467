#pragma once

#include "format/inlining.h"
#include "format/scan_stops.h"

// How a pattern splits into literal runs and tokens, for every reader of patterns: Convert's
// walk (and the shapes it records), the compiled layout's compile step and the pattern check.
// A "{" opens a token up to the next "}", or to the end of the text when none follows.
namespace Quillet::Tokens {

struct ScannedToken {
    const char* run;    // the literal text before the "{"
    const char* open;   // the "{", which ends the run
    const char* token;  // behind the "{"
    const char* close;  // the "}" that ends the token, or the NUL of one left open

    bool IsClosed() const noexcept { return *close != '\0'; }
    // Where the scan goes on: behind the "}", or at the NUL.
    const char* Rest() const noexcept { return IsClosed() ? close + 1 : close; }
};

// The next token from `p`; false when the text holds none, and then `scanned.open` is the
// NUL that ends the literal run.
QUILLET_FORCE_INLINE bool ScanToken(const char* p, ScannedToken& scanned) noexcept {
    scanned.run = p;
    scanned.open = detail::FindStop(p, detail::kOpeningBraceStops);
    if (*scanned.open == '\0') return false;
    scanned.token = scanned.open + 1;
    scanned.close = detail::FindStop(scanned.token, detail::kClosingBraceStops);
    return true;
}

// One token of a pattern and the literal text before it, as offsets into the pattern.
struct TokenSpan {
    int runStart;
    int runLength;
    int start;  // behind the "{"
    int length;
    bool closed;
};

// The scan as offsets, for readers that keep them. The pattern must not be null.
class TokenWalk {
  public:
    explicit TokenWalk(const char* pattern) noexcept : m_pattern(pattern), m_at(pattern) {}
    // The next token, or false at the end; then TailStart and Length describe the rest.
    bool Next(TokenSpan& span) noexcept {
        if (m_end >= 0) return false;
        ScannedToken scanned{};
        if (!ScanToken(m_at, scanned)) {
            m_end = Offset(scanned.open);
            return false;
        }
        span = {Offset(scanned.run), Offset(scanned.open) - Offset(scanned.run),
                Offset(scanned.token), Offset(scanned.close) - Offset(scanned.token),
                scanned.IsClosed()};
        m_at = scanned.Rest();
        if (!scanned.IsClosed()) m_end = Offset(scanned.close);
        return true;
    }
    // The literal text behind the last token (empty when that token was left open).
    int TailStart() const noexcept { return Offset(m_at); }
    int Length() const noexcept { return m_end; }

  private:
    int Offset(const char* at) const noexcept { return static_cast<int>(at - m_pattern); }

    const char* m_pattern;
    const char* m_at;
    int m_end = -1;  // known once the walk has reached the NUL
};

}  // namespace Quillet::Tokens
