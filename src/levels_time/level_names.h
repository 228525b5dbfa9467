#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "quillet/levels.h"
#include "quillet/string.h"

namespace Quillet::Levels {

// One named level: its value, its name (what LogLevelToName gives and ToLogLevel reads back)
// and its letter (what LogLevelToChar gives, a blank for most).
struct LevelName {
    int level;
    std::string_view name;
    char letter;
};

// The named levels in the order of the scale. Every direction reads this table: level to
// name and letter through IndexOf, name to level by a walk (beside kLevelAliases).
inline constexpr LevelName kLevelNames[] = {
    {VERBOSE, "VERBOSE", ' '},     {TRACE, "TRACE", ' '}, {DETAIL, "DETAIL", ' '},
    {DEBUG, "DEBUG", ' '},         {INFO, "INFO", ' '},   {NOTICE, "NOTICE", ' '},
    {WARN, "WARN", 'W'},           {ERROR, "ERROR", 'E'}, {SEVERE, "SEVERE", 'S'},
    {CRITICAL, "CRITICAL", 'C'},   {ALERT, "ALERT", 'A'}, {FATAL, "FATAL", 'F'},
    {EMERGENCY, "EMERGENCY", 'Y'}, {OFF, "OFF", ' '},
};
inline constexpr int kNamedLevelCount = static_cast<int>(std::size(kLevelNames));

// Texts that ToLogLevel reads besides the names; no level is written this way.
struct LevelAlias {
    std::string_view text;
    int level;
};
inline constexpr LevelAlias kLevelAliases[] = {{"ALL", ALL}, {"WARNING", WARN}};

namespace detail {
constexpr bool AscendingByLevel() noexcept {
    for (int i = 1; i < kNamedLevelCount; ++i) {
        if (kLevelNames[i - 1].level >= kLevelNames[i].level) return false;
    }
    return true;
}
static_assert(AscendingByLevel(), "kLevelNames must be in ascending order of level");

// The values of kLevelNames side by side, as the search reads them.
struct LevelValues {
    int values[kNamedLevelCount];
    constexpr LevelValues() : values{} {
        for (int i = 0; i < kNamedLevelCount; ++i)
            values[i] = kLevelNames[i].level;
    }
};
inline constexpr LevelValues kLevelValues{};
}  // namespace detail

// The row of a named level in kLevelNames, -1 for every other value: a binary search of the
// table, which therefore takes a level of any value.
constexpr int IndexOf(int level) noexcept {
    const int* const first = std::begin(detail::kLevelValues.values);
    const int* const last = std::end(detail::kLevelValues.values);
    const int* const found = std::lower_bound(first, last, level);
    return found != last && *found == level ? static_cast<int>(found - first) : -1;
}

namespace detail {
constexpr bool EveryRowFoundByIndexOf() noexcept {
    for (int i = 0; i < kNamedLevelCount; ++i) {
        if (IndexOf(kLevelNames[i].level) != i) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::EveryRowFoundByIndexOf(), "IndexOf must find every row of kLevelNames");

// The characters of a named level's name (NUL-terminated); a null text for a level without a
// name. Written by the layout tokens with neither a copy nor a first-use allocation.
struct LevelText {
    const char* text;
    int length;
};

inline LevelText NameTextOf(int level) noexcept {
    const int index = IndexOf(level);
    if (index < 0) return {nullptr, 0};
    const std::string_view name = kLevelNames[index].name;
    return {name.data(), static_cast<int>(name.size())};
}

// Each named level's name, padded with blanks to kPaddedWidth on the right (`left`, the name
// first) and on the left (`right`, the name last), built from kLevelNames. The layout writes a
// name padded to a width of one digit as one copy: the first max(length, width) characters of
// `left`, or the last ones of `right`.
inline constexpr int kPaddedWidth = 9;

struct PaddedName {
    char left[kPaddedWidth];
    char right[kPaddedWidth];
    int length;
};

namespace detail {
constexpr bool NamesFitThePaddedWidth() noexcept {
    for (const LevelName& row : kLevelNames) {
        if (row.name.size() > static_cast<std::size_t>(kPaddedWidth)) return false;
    }
    return true;
}
static_assert(NamesFitThePaddedWidth(), "kPaddedWidth must hold the longest level name");

struct PaddedNames {
    PaddedName rows[kNamedLevelCount];
    constexpr PaddedNames() : rows{} {
        for (int i = 0; i < kNamedLevelCount; ++i) {
            const std::string_view name = kLevelNames[i].name;
            const int length = static_cast<int>(name.size());
            PaddedName& row = rows[i];
            row.length = length;
            for (int k = 0; k < kPaddedWidth; ++k) {
                row.left[k] = k < length ? name[static_cast<std::size_t>(k)] : ' ';
                const int fromEnd = kPaddedWidth - k;
                row.right[k] =
                    fromEnd <= length ? name[static_cast<std::size_t>(length - fromEnd)] : ' ';
            }
        }
    }
};
}  // namespace detail

inline constexpr detail::PaddedNames kPaddedNames{};

// The process-wide name constant of a named level (built on first use from the table), or
// null for a level without a name.
const Brontal::Utility::String::DString* NameOf(int level) noexcept;

// The level's letter, as LogLevelToChar gives it.
inline char LetterOf(int level) noexcept {
    const int index = IndexOf(level);
    return index < 0 ? ' ' : kLevelNames[index].letter;
}

}  // namespace Quillet::Levels
