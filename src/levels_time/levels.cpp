#include "quillet/levels.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "pattern/level_names.h"

namespace Quillet {

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

constexpr int kNamedLevels = 14;

// Index into the name constants, in the order of the scale; -1 for a level without a name.
int NameIndex(int level) noexcept {
    switch (level) {
        case VERBOSE:
            return 0;
        case TRACE:
            return 1;
        case DETAIL:
            return 2;
        case DEBUG:
            return 3;
        case INFO:
            return 4;
        case NOTICE:
            return 5;
        case WARN:
            return 6;
        case ERROR:
            return 7;
        case SEVERE:
            return 8;
        case CRITICAL:
            return 9;
        case ALERT:
            return 10;
        case FATAL:
            return 11;
        case EMERGENCY:
            return 12;
        case OFF:
            return 13;
        default:
            return -1;
    }
}

// Built together on first use, from the same texts the layout tokens write; the runtime
// makes concurrent first callers wait for it.
const DString* NameConstants() {
    static const std::array<DString, kNamedLevels> names = [] {
        static_assert(std::size(Levels::detail::kNameTexts) == kNamedLevels);
        std::array<DString, kNamedLevels> built;
        for (int i = 0; i < kNamedLevels; ++i) {
            const Levels::LevelText& text = Levels::detail::kNameTexts[i];
            built[static_cast<std::size_t>(i)] = DString(text.text, text.length);
        }
        return built;
    }();
    return names.data();
}

struct AcceptedText {
    StringView_Base<char> text;
    int level;
};

// The texts ToLogLevel accepts, in the order they are tried.
constexpr AcceptedText kAcceptedTexts[] = {
    {"ALL", ALL},           {"TRACE", TRACE},   {"DETAIL", DETAIL},       {"DEBUG", DEBUG},
    {"INFO", INFO},         {"WARN", WARN},     {"WARNING", WARN},        {"ERROR", ERROR},
    {"FATAL", FATAL},       {"NOTICE", NOTICE}, {"VERBOSE", VERBOSE},     {"SEVERE", SEVERE},
    {"CRITICAL", CRITICAL}, {"ALERT", ALERT},   {"EMERGENCY", EMERGENCY}, {"OFF", OFF},
};

}  // namespace

namespace Levels {

const DString* NameOf(int level) noexcept {
    const int index = NameIndex(level);
    return index < 0 ? nullptr : NameConstants() + index;
}

char LetterOf(int level) noexcept {
    switch (level) {
        case WARN:
            return 'W';
        case ERROR:
            return 'E';
        case SEVERE:
            return 'S';
        case CRITICAL:
            return 'C';
        case ALERT:
            return 'A';
        case FATAL:
            return 'F';
        case EMERGENCY:
            return 'Y';
        default:
            return ' ';
    }
}

}  // namespace Levels

namespace Utility {

const DString LogLevelToName(int level) {
    if (const DString* name = Levels::NameOf(level)) return *name;
    return DString::From(level);
}

char LogLevelToChar(int level) {
    return Levels::LetterOf(level);
}

enLogLevel ToLogLevel(DString text) {
    text.TrimLeft();
    text.TrimRight();
    text.MakeUpper();
    for (const AcceptedText& accepted : kAcceptedTexts) {
        if (text == accepted.text) return static_cast<enLogLevel>(accepted.level);
    }
    const int number = text.To<int>();
    return static_cast<enLogLevel>(number > 0 ? number : 0);
}

}  // namespace Utility

}  // namespace Quillet
