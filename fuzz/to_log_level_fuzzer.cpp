// Utility::ToLogLevel for any text, and LogLevelToName and LogLevelToChar for any level,
// against the level table.
//
// Fields: text, level.

#include <cctype>

#include "fuzz_support.h"
#include "quillet/levels.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;

namespace {

struct Level {
    const char* name;
    int value;
    char letter;
};

constexpr Level kLevels[] = {
    {"ALL", 100, ' '},      {"VERBOSE", 10000, ' '}, {"TRACE", 20000, ' '},
    {"DETAIL", 30000, ' '}, {"DEBUG", 40000, ' '},   {"INFO", 50000, ' '},
    {"NOTICE", 60000, ' '}, {"WARN", 70000, 'W'},    {"WARNING", 70000, 'W'},
    {"ERROR", 80000, 'E'},  {"SEVERE", 90000, 'S'},  {"CRITICAL", 100000, 'C'},
    {"ALERT", 110000, 'A'}, {"FATAL", 120000, 'F'},  {"EMERGENCY", 130000, 'Y'},
    {"OFF", 320000, ' '},
};

const Level* FindValue(int value) {
    for (const Level& level : kLevels) {
        if (level.value == value) return &level;
    }
    return nullptr;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool AllOf(std::string_view text, int (*test)(int)) {
    for (char c : text) {
        if (!test(static_cast<unsigned char>(c))) return false;
    }
    return !text.empty();
}

// What the text must give when it is a plain word or a plain number between blanks; -1 for
// any other text, whose reading is the string library's own.
long long Expected(std::string_view text) {
    const std::string_view core = TrimBlanks(text);
    if (AllOf(core, [](int c) { return std::isalpha(c) ? 1 : 0; })) {
        std::string upper(core);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const Level& level : kLevels) {
            if (upper == level.name) return level.value;
        }
        return 0;
    }
    if (AllOf(core, [](int c) { return std::isdigit(c) ? 1 : 0; }) && core.size() <= 9) {
        return std::stoll(std::string(core));
    }
    return -1;
}

void CheckText(std::string_view text) {
    const int level =
        Quillet::Utility::ToLogLevel(DString(text.data(), static_cast<int>(text.size())));
    FUZZ_CHECK(level >= 0);
    const long long expected = Expected(text);
    if (expected >= 0) FUZZ_CHECK(level == expected);
}

void CheckLevel(int value) {
    const DString name = Quillet::Utility::LogLevelToName(value);
    const std::string_view text(name);
    FUZZ_CHECK(!text.empty());
    const Level* named = FindValue(value);
    if (named != nullptr && value != 100) {
        FUZZ_CHECK(text == named->name);
    } else {
        FUZZ_CHECK(text == std::to_string(value));
    }
    // Every name reads back as its level; a decimal text as its value when positive.
    FUZZ_CHECK(Quillet::Utility::ToLogLevel(name) == (value > 0 ? value : 0));
    FUZZ_CHECK(Quillet::Utility::LogLevelToChar(value) == (named ? named->letter : ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    CheckText(fields.Text(0));
    CheckLevel(static_cast<int>(fields.Number(1, 70000)));
    return 0;
}
