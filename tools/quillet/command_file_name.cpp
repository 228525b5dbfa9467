// quillet filename: a log-file name pattern expanded into a path.
#include <optional>
#include <string>

#include <quillet/file_name.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kFileNameHelp =
    "usage: quillet filename PATTERN [--time SECONDS|now]\n"
    "\n"
    "Expands a log-file name pattern for a moment (default now) into the normalised path the\n"
    "library would open; a relative path lies in this program's directory. A backslash stands\n"
    "for the directory separator.\n"
    "\n"
    "example: quillet filename \"logs\\\\{ProcessName}.{yyyy}{MM}{dd}.log\"\n";

void RunFileName(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {"--time"});
    const std::string pattern(Positional(parsed, 0, "PATTERN"));
    ExpectAtMost(parsed, 1);
    std::optional<Quillet::Int64> moment;
    for (const Option& option : parsed.options)
        moment = ParseMoment(option.value, option.name);

    const Brontal::Utility::String::WString path =
        moment ? Quillet::Utility::PatternToFileName(pattern.c_str(), &*moment)
               : Quillet::Utility::PatternToFileName(pattern.c_str());
    output.Line(ToUtf8(std::wstring_view(path)));
}

}  // namespace quillet_tool
