// quillet level: how a level text or number reads, with its name and letter.
#include <string>

#include <quillet/levels.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kLevelHelp =
    "usage: quillet level TEXT-OR-NUMBER\n"
    "\n"
    "Prints the level's value, name and letter. The text is read as the library reads a\n"
    "level (trimmed, any case, WARNING for WARN, else a positive number, else 0), so a\n"
    "negative number or 0 gives 0. Exit code 1 when the text names no level and is no\n"
    "positive number.\n"
    "\n"
    "examples: quillet level warning     quillet level 70001     quillet level \" Off \"\n";

void RunLevel(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string_view text = Positional(parsed, 0, "TEXT-OR-NUMBER");
    ExpectAtMost(parsed, 1);

    const int level = Quillet::Utility::ToLogLevel(
        Brontal::Utility::String::DString(text.data(), static_cast<int>(text.size())));
    const char letter = Quillet::Utility::LogLevelToChar(level);
    output.Line("value   " + std::to_string(level));
    output.Line("name    " +
                std::string(std::string_view(Quillet::Utility::LogLevelToName(level))));
    output.Line(letter == ' ' ? std::string("letter  (blank)") : std::string("letter  ") + letter);
    if (level == 0) {
        output.Line("note    the text names no level and is no positive number");
        output.exitCode = 1;
    }
}

}  // namespace quillet_tool
