// quillet layout: one log line expanded from a layout over an event built from options.
#include <chrono>
#include <string>

#include <quillet/levels.h>
#include <quillet/pattern.h>

#include "arguments.h"
#include "commands.h"
#include "context_options.h"
#include "layout_line.h"
#include "silent_tokens.h"

namespace quillet_tool {

const char* const kLayoutHelp =
    "usage: quillet layout PATTERN [options]\n"
    "\n"
    "Expands a layout over one log event and prints the line. A layout is the prefix of a\n"
    "log line: the framework appends the event's message, so no token writes the message or\n"
    "its location in the source. Each token that writes nothing is named on stderr.\n"
    "\n"
    "  --level L           level name or number (default INFO)\n"
    "  --logger NAME       logger name (default app)\n"
    "  --thread ID         thread id, decimal or 0x... (default 1)\n"
    "  --series N          series number (default 1)\n"
    "  --time SECONDS|now  the event's time in seconds since 1970 (default now)\n"
    "  --ms N              millisecond of the second, 0 to 999 (default: of "
    "now)\n" QUILLET_TOOL_CONTEXT_OPTIONS_HELP
    "\n"
    "example: quillet layout \"{HH}:{mm}:{ss}.{FFF} {level:-8} {logger} [{MDC:user}]\" "
    "--level warn --mdc user=alice\n";

namespace {

struct LayoutInput {
    Quillet::LoggingEvent event;
    ContextOptions context;
};

// Defaults for what the options leave out: an INFO event of logger "app", now.
LayoutInput DefaultInput() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    LayoutInput input;
    input.event.loggerName = Brontal::Utility::String::StringView_Base<char>("app");
    input.event.level = Quillet::INFO;
    input.event.threadId = 1;
    input.event.seriesNo = 1;
    input.event.time = now / 1000;
    input.event.milliseconds = static_cast<unsigned short>(now % 1000);
    return input;
}

void ApplyOption(const Option& option, LayoutInput& input) {
    if (input.context.Take(option)) return;
    Quillet::LoggingEvent& event = input.event;
    const std::string_view name = option.name;
    const std::string_view value = option.value;
    if (name == "--level") {
        event.level = ParseLevel(value, name);
    } else if (name == "--logger") {
        event.loggerName =
            Brontal::Utility::String::DString(value.data(), static_cast<int>(value.size()));
    } else if (name == "--thread") {
        event.threadId = ParseUInt32(value, name);
    } else if (name == "--series") {
        event.seriesNo = ParseUInt32(value, name);
    } else if (name == "--time") {
        event.time = ParseMoment(value, name);
    } else {
        event.milliseconds = static_cast<unsigned short>(ParseBounded(value, 999, name));
    }
}

}  // namespace

void RunLayout(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed =
        ParseArguments(arguments, {"--level", "--logger", "--thread", "--series", "--time", "--ms",
                                   kMdcOption, kNdcOption, kGlobalOption});
    const std::string pattern(Positional(parsed, 0, "PATTERN"));
    ExpectAtMost(parsed, 1);
    LayoutInput input = DefaultInput();
    for (const Option& option : parsed.options)
        ApplyOption(option, input);
    input.context.Fill();

    bool cut = false;
    const std::string line = ExpandLayout(pattern, input.event, cut);
    output.Line(line);
    NoteSilentTokens(pattern, Quillet::enPatternKind::Layout, nullptr, output);
    if (cut) output.Note("the line was cut at " + std::to_string(line.size()) + " characters");
}

}  // namespace quillet_tool
