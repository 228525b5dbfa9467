#include "quillet/levels.h"

#include <cstddef>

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

// Built together on first use; the runtime makes concurrent first callers wait for it.
const DString* NameConstants() {
    static const DString names[kNamedLevels] = {
        DString(StringView_Base<char>("VERBOSE")),   DString(StringView_Base<char>("TRACE")),
        DString(StringView_Base<char>("DETAIL")),    DString(StringView_Base<char>("DEBUG")),
        DString(StringView_Base<char>("INFO")),      DString(StringView_Base<char>("NOTICE")),
        DString(StringView_Base<char>("WARN")),      DString(StringView_Base<char>("ERROR")),
        DString(StringView_Base<char>("SEVERE")),    DString(StringView_Base<char>("CRITICAL")),
        DString(StringView_Base<char>("ALERT")),     DString(StringView_Base<char>("FATAL")),
        DString(StringView_Base<char>("EMERGENCY")), DString(StringView_Base<char>("OFF")),
    };
    return names;
}

template <std::size_t N>
constexpr Levels::LevelText Text(const char (&name)[N]) noexcept {
    return {name, static_cast<int>(N - 1)};
}

// In the order of NameIndex, as the name constants.
constexpr Levels::LevelText kNameTexts[kNamedLevels] = {
    Text("VERBOSE"), Text("TRACE"), Text("DETAIL"),    Text("DEBUG"),  Text("INFO"),
    Text("NOTICE"),  Text("WARN"),  Text("ERROR"),     Text("SEVERE"), Text("CRITICAL"),
    Text("ALERT"),   Text("FATAL"), Text("EMERGENCY"), Text("OFF"),
};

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

// The named levels below OFF are the multiples of 10000 from VERBOSE to EMERGENCY, in the
// order of the table: their index needs no search.
LevelText NameTextOf(int level) noexcept {
    static_assert(VERBOSE == 10000 && EMERGENCY == 13 * 10000 && OFF > EMERGENCY);
    const unsigned step = static_cast<unsigned>(level) / 10000u;
    if (step - 1u < 13u && static_cast<unsigned>(level) % 10000u == 0u) {
        return kNameTexts[step - 1u];
    }
    return level == OFF ? kNameTexts[kNamedLevels - 1] : LevelText{nullptr, 0};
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
