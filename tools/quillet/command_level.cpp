// quillet level: how a level text or number reads, with its name and letter.
#include <charconv>
#include <string>

#include <quillet/levels.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kLevelHelp =
    "usage: quillet level TEXT-OR-NUMBER\n"
    "\n"
    "Prints the level's value, name and letter. A number is taken as the level itself; any\n"
    "other text is read as the configuration reads it (trimmed, any case, WARNING for WARN,\n"
    "else a positive number, else 0).\n"
    "\n"
    "examples: quillet level warning     quillet level 70001     quillet level \" Off \"\n";

namespace {

bool ReadNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

void RunLevel(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string_view text = Positional(parsed, 0, "TEXT-OR-NUMBER");
    ExpectAtMost(parsed, 1);

    int level = 0;
    const bool number = ReadNumber(text, level);
    if (!number) {
        level = Quillet::Utility::ToLogLevel(
            Brontal::Utility::String::DString(text.data(), static_cast<int>(text.size())));
    }
    const char letter = Quillet::Utility::LogLevelToChar(level);
    output.Line("value   " + std::to_string(level));
    output.Line("name    " +
                std::string(std::string_view(Quillet::Utility::LogLevelToName(level))));
    output.Line(letter == ' ' ? std::string("letter  (blank)") : std::string("letter  ") + letter);
    if (!number && level == 0)
        output.Line("note    the text names no level and is no positive number");
}

}  // namespace quillet_tool
