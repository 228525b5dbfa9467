#pragma once

#include "quillet/export.h"

namespace Quillet {

// The handlers a pattern is meant for: a layout (OnToken_Layout), a file name
// (PatternToFileName) or a user pattern (UserPatternConvert with a key).
enum class enPatternKind { Layout, FileName, User };

// Which part of the vocabulary a token belongs to; docs/tokens.md lists each family's tokens.
enum class enTokenFamily {
    Unknown,   // no handler of the kind knows it
    Standard,  // the standard tokens, which every kind knows
    Event,     // a layout's tokens over the event's own fields
    DatePart,  // a part of the date or time
    Fraction,  // a fraction of the event's second
    FileName,  // a file name's own tokens
    UserKey,   // begins with the user pattern's key
};

// What a token does in the expansion.
enum class enTokenEffect {
    Writes,          // writes for some event and context (its value, which may be empty, as
                     // an unset context value is)
    WritesNothing,   // writes nothing for every event and context: unknown, or unusable as
                     // written
    KeptWithBraces,  // comes back as it stands: unknown in a file name, not the user's key
};

// What the characters behind the token's name are to its handler.
enum class enTokenTail {
    None,         // the token is its name alone
    FormatSpec,   // a ":" and the format spec behind it, applied to the value; characters
                  // before the ":" are not looked at ({threadq:x} is {thread:x})
    DefaultText,  // characters without ":", which give the value's default text
    ContextKey,   // the key behind GlobalMap or MDC and one separator
    Ignored,      // characters the handler does not look at (ProcessIDx, tab:2, level:10)
    TooLong,      // a tail of more than 12 characters, which the token cannot carry
    Missing,      // GlobalMap or MDC without a key
};

// One token of a pattern, as the handler of the kind reads it.
struct PatternTokenInfo {
    int start;             // offset of the token's first character, behind its "{"
    int length;            // the characters that the handler is given
    bool closed;           // false for a last token that no "}" closes
    enTokenFamily family;  // Unknown when no token of the kind matches
    enTokenEffect effect;
    enTokenTail tail;
    const char* name;   // the vocabulary's name that matched ("level", "yyyy"); "" when unknown
    const char* about;  // what the token writes, in a few words; why, when it writes nothing
    int tailStart;      // offset and length of the characters behind the name
    int tailLength;
    int specStart;   // offset and length of the format spec, for a FormatSpec tail (behind
    int specLength;  // its ":", possibly empty); 0 and 0 otherwise
};

namespace Utility {

// Lists the tokens of `pattern` (a null pattern is the empty one) as the handlers of `kind`
// read them: fills at most `capacity` entries of `tokens` (which may be null when capacity is
// 0) and returns the number of tokens in the pattern. `userKey` is the key of a user pattern;
// other kinds ignore it. As in the expansion (UserPatternConvert), the empty key begins every
// token and a null key matches none: each token then stays as it stands, braces included.
// Whether a token writes is what the token's own writer writes over sample events and
// contexts. Allocates nothing, except for those samples, once, on the first call.
QUILLET_API int CheckPattern(const char* pattern, enPatternKind kind, const char* userKey,
                             PatternTokenInfo* tokens, int capacity);

}  // namespace Utility

}  // namespace Quillet
