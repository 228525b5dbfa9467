#include "pattern/user_pattern.h"

#include <cstring>

#include "format/bounded_out.h"
#include "format/template_writer.h"
#include "quillet/buffer_formatter.h"
#include "quillet/pattern.h"

namespace Quillet::Utility {

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

constexpr int kExpansionSize = 260;

// Writes "{", the token and "}" back. The brace is added only when the pattern had one: a
// "{" left open at the pattern's end stays open, so the text comes back as it stood.
int WriteTokenAsItStood(const char* token, int tokenLength, char* out, int outRemaining) {
    if (outRemaining <= 0) return 0;
    detail::BoundedOut o = detail::BoundedOut::Over(out, outRemaining);
    o.PutChar('{');
    o.Put(token, static_cast<std::size_t>(tokenLength > 0 ? tokenLength : 0));
    if (token[tokenLength] == '}') o.PutChar('}');
    return o.Finish();
}

}  // namespace

// Only the token's own characters are compared with the key: a key longer than the token
// never matches, so nothing behind the token is read.
int OnToken_User(const char* token, int tokenLength, char* out, int outRemaining,
                 const UserToken& user) {
    if (outRemaining <= 0) return 0;
    if (tokenLength >= user.keyLength &&
        std::memcmp(token, user.key, static_cast<std::size_t>(user.keyLength)) == 0) {
        detail::BoundedOut o = detail::BoundedOut::Over(out, outRemaining);
        detail::FormatOn(o, "{$}", user.value);
        return o.Finish();
    }
    return WriteTokenAsItStood(token, tokenLength, out, outRemaining);
}

DString UserPatternConvert(const char* pattern, const char* key, const char* value) {
    char expansion[kExpansionSize];
    int length = 0;
    if (key == nullptr) {
        // No key matches no token, as an unknown one does: the pattern comes back as it stood.
        length = PatternToString::Convert(pattern, expansion, kExpansionSize, &WriteTokenAsItStood);
    } else {
        const UserToken user{key, detail::ClampLength(std::strlen(key)), value};
        length = PatternToString::Convert(
            pattern, expansion, kExpansionSize,
            [&user](const char* token, int tokenLength, char* out, int outRemaining) {
                return OnToken_User(token, tokenLength, out, outRemaining, user);
            });
    }
    return DString(StringView_Base<char>(expansion, length, 0));
}

}  // namespace Quillet::Utility
