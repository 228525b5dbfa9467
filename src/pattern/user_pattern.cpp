#include "pattern/user_pattern.h"

#include <cstring>

#include "pattern/token_text.h"
#include "quillet/buffer_formatter.h"
#include "quillet/pattern.h"

namespace Quillet::Utility {

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

constexpr int kExpansionSize = 260;

// Writes "{", the token and "}" back. The brace is added only when the pattern had one: a
// "{" left open at the pattern's end stays open, so the text comes back as it stood.
int WriteTokenBack(const char* token, int tokenLength, char* out, int outRemaining) {
    int written = Tokens::CopyWithin("{", 1, out, outRemaining);
    written += Tokens::CopyWithin(token, tokenLength, out + written, outRemaining - written);
    if (token[tokenLength] == '}') {
        written += Tokens::CopyWithin("}", 1, out + written, outRemaining - written);
    }
    return written;
}

}  // namespace

// Only the token's own characters are compared with the key: a key longer than the token
// never matches, so nothing behind the token is read.
int OnToken_User(const char* token, int tokenLength, char* out, int outRemaining,
                 const UserToken& user) {
    if (outRemaining <= 0) return 0;
    if (tokenLength >= user.keyLength &&
        std::memcmp(token, user.key, static_cast<std::size_t>(user.keyLength)) == 0) {
        BufferFormatter formatter{out, out, outRemaining};
        return formatter.Format("{$}", user.value);
    }
    return WriteTokenBack(token, tokenLength, out, outRemaining);
}

DString UserPatternConvert(const char* pattern, const char* key, const char* value) {
    char expansion[kExpansionSize];
    int length = 0;
    if (key == nullptr) {
        // No key matches no token, as an unknown one does: the pattern comes back as it stood.
        length = PatternToString::Convert(pattern, expansion, kExpansionSize, &WriteTokenBack);
    } else {
        const UserToken user{key, static_cast<int>(std::strlen(key)), value};
        length = PatternToString::Convert(
            pattern, expansion, kExpansionSize,
            [&user](const char* token, int tokenLength, char* out, int outRemaining) {
                return OnToken_User(token, tokenLength, out, outRemaining, user);
            });
    }
    return DString(StringView_Base<char>(expansion, length, 0));
}

}  // namespace Quillet::Utility
