// quillet error: the text of a system error code.
#include <string>

#include <quillet/log_log.h>

#include "arguments.h"
#include "commands.h"
#include "last_error.h"

namespace quillet_tool {

const char* const kErrorHelp =
    "usage: quillet error CODE\n"
    "\n"
    "Prints the text the diagnostic log writes for an error code: decimal or 0x.... The code\n"
    "0 reads the calling thread's last error; the tool clears it first, so that what it did\n"
    "itself (such as looking for Quillet.ini) does not show, and 0 gives the text of 0.\n"
    "\n"
    "example: quillet error 2\n";

void RunError(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    // "0x0" reads as 0 too and takes the branch below.
    const std::uint32_t code = ParseUInt32(Positional(parsed, 0, "CODE"), "CODE");
    ExpectAtMost(parsed, 1);
    if (code == 0) {
        // The note goes out before the clearing, because writing it may itself set the thread's
        // last error. Nothing else should come between the clearing and ErrorCodeToString, or the
        // text could be that of some other call.
        output.Note("0 reads the calling thread's last error, which the tool cleared first");
        ClearLastError();
    }
    output.Line(std::string_view(Quillet::LogLog::ErrorCodeToString(code)));
}

}  // namespace quillet_tool
