#pragma once

namespace Quillet::Utility {

// What a user pattern replaces: tokens that begin with `key` (its first `keyLength`
// characters) become `value`, "null" for a null value.
struct UserToken {
    const char* key;
    int keyLength;
    const char* value;
};

// The user-pattern handler: a matching token writes the value, any other token comes back as
// it stood in the pattern, braces included.
int OnToken_User(const char* token, int tokenLength, char* out, int outRemaining,
                 const UserToken& user);

}  // namespace Quillet::Utility
