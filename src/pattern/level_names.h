#pragma once

#include <cstddef>

#include "quillet/levels.h"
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

namespace detail {
template <std::size_t N>
constexpr LevelText Text(const char (&name)[N]) noexcept {
    return {name, static_cast<int>(N - 1)};
}
// VERBOSE to EMERGENCY, then OFF.
inline constexpr LevelText kNameTexts[] = {
    Text("VERBOSE"), Text("TRACE"), Text("DETAIL"),    Text("DEBUG"),  Text("INFO"),
    Text("NOTICE"),  Text("WARN"),  Text("ERROR"),     Text("SEVERE"), Text("CRITICAL"),
    Text("ALERT"),   Text("FATAL"), Text("EMERGENCY"), Text("OFF"),
};
}  // namespace detail

// The named levels below OFF are the multiples of 10000 from VERBOSE to EMERGENCY, in the
// order of the table: their index needs no search.
inline LevelText NameTextOf(int level) noexcept {
    static_assert(VERBOSE == 10000 && EMERGENCY == 13 * 10000 && OFF > EMERGENCY);
    const unsigned step = static_cast<unsigned>(level) / 10000u;
    if (step - 1u < 13u && static_cast<unsigned>(level) % 10000u == 0u) {
        return detail::kNameTexts[step - 1u];
    }
    return level == OFF ? detail::kNameTexts[13] : LevelText{nullptr, 0};
}

// The level's letter, as LogLevelToChar gives it.
char LetterOf(int level) noexcept;

}  // namespace Quillet::Levels
