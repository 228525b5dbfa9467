#pragma once

// What the file-name fuzzers check of a normalised path.

#include "levels_time/path_rules.h"

namespace quillet_fuzz {

// How many leading characters of a normalised path were taken as they stand: under the
// Windows rules the prefix of a \\?\ or \\.\ path and the drive ("X:", whatever its first
// character) behind it; a ':' at that place is the drive's, since any other would have been
// replaced. None under the POSIX rules, whose leading "/" is an ordinary character.
inline int KeptAsTheyStand(const Quillet::Paths::PathRules& rules, const wchar_t* text,
                           int length) {
    if (rules.separator != '\\') return 0;
    const int prefix = Quillet::Paths::WindowsPrefixLength(text);
    const bool drive = length >= prefix + 2 && text[prefix + 1] == L':';
    return prefix + (drive ? 2 : 0);
}

}  // namespace quillet_fuzz
