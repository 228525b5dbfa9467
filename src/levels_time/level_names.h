#pragma once

#include <cstddef>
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

// The row of a named level in kLevelNames, -1 for a level without a name. The levels below
// OFF are the multiples of 10000 in the order of the table, so no search is needed; the
// static_assert below holds the arithmetic to the table.
constexpr int IndexOf(int level) noexcept {
    constexpr unsigned kStepsBelowOff = static_cast<unsigned>(kNamedLevelCount - 1);
    const unsigned step = static_cast<unsigned>(level) / 10000u;
    if (step - 1u < kStepsBelowOff && static_cast<unsigned>(level) % 10000u == 0u) {
        return static_cast<int>(step - 1u);
    }
    return level == OFF ? kNamedLevelCount - 1 : -1;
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
