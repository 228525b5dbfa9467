// quillet error: the text of a system error code.
#include <string>

#include <quillet/log_log.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kErrorHelp =
    "usage: quillet error CODE\n"
    "\n"
    "Prints the text the diagnostic log writes for an error code: decimal or 0x..., 0 stands\n"
    "for the calling thread's last error.\n"
    "\n"
    "example: quillet error 2\n";

void RunError(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::uint32_t code = ParseUInt32(Positional(parsed, 0, "CODE"), "CODE");
    ExpectAtMost(parsed, 1);
    output.Line(std::string_view(Quillet::LogLog::ErrorCodeToString(code)));
}

}  // namespace quillet_tool
