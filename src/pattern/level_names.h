#pragma once

#include "quillet/string.h"

namespace Quillet::Levels {

// The process-wide name constant of a named level, or null for a level without a name.
// Lets the layout tokens write a name without copying it.
const Brontal::Utility::String::DString* NameOf(int level) noexcept;

// The level's letter, as LogLevelToChar gives it.
char LetterOf(int level) noexcept;

}  // namespace Quillet::Levels
