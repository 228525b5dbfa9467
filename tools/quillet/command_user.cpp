// quillet user: a user pattern with the tokens of one key replaced.
#include <string>

#include <quillet/pattern.h>

#include "arguments.h"
#include "commands.h"
#include "silent_tokens.h"

namespace quillet_tool {

const char* const kUserHelp =
    "usage: quillet user PATTERN KEY VALUE\n"
    "\n"
    "Replaces every token that begins with KEY by VALUE and writes every other token back,\n"
    "braces included. The library keeps at most 259 characters of the result. Each token\n"
    "that writes nothing is named on stderr.\n"
    "\n"
    "example: quillet user \"Hello {name}, {other}!\" name World\n";

namespace {
constexpr std::size_t kLimit = 259;
}

void RunUser(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string pattern(Positional(parsed, 0, "PATTERN"));
    const std::string key(Positional(parsed, 1, "KEY"));
    const std::string value(Positional(parsed, 2, "VALUE"));
    ExpectAtMost(parsed, 3);

    const std::string result(std::string_view(
        Quillet::Utility::UserPatternConvert(pattern.c_str(), key.c_str(), value.c_str())));
    output.Line(result);
    NoteSilentTokens(pattern, Quillet::enPatternKind::User, key.c_str(), output);
    if (result.size() >= kLimit) {
        output.Note("the result reached the library's limit of 259 characters and may be cut");
    }
}

}  // namespace quillet_tool
