#pragma once

#include "quillet/string.h"

namespace Quillet::Levels {

// The process-wide name constant of a named level, or null for a level without a name.
const Brontal::Utility::String::DString* NameOf(int level) noexcept;

// The characters of a named level's name (NUL-terminated); a null text for a level without a
// name. The same characters as NameOf, without the constants, which are built on first use:
// the layout tokens write a name with neither a copy nor a first-use allocation.
struct LevelText {
    const char* text;
    int length;
};
LevelText NameTextOf(int level) noexcept;

// The level's letter, as LogLevelToChar gives it.
char LetterOf(int level) noexcept;

}  // namespace Quillet::Levels
