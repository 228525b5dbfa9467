#pragma once

// What a row's writer makes of the characters behind the token's name, stated in the row so
// that the pattern check reads it from the same table as the handlers.
namespace Quillet::Tokens {

enum class TailUse {
    Ignored,  // never looked at
    Spec,     // a format spec for the value (":-8"), or characters giving its default text
    Key,      // one separator, then the key of a context map
};

}  // namespace Quillet::Tokens
