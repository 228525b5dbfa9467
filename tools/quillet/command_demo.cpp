// quillet demo: a short tour of layouts, levels, a user pattern and file names.
#include <string>

#include <quillet/file_name.h>
#include <quillet/levels.h>
#include <quillet/pattern.h>
#include <quillet/thread_context.h>

#include "arguments.h"
#include "commands.h"
#include "layout_line.h"

namespace quillet_tool {

const char* const kDemoHelp =
    "usage: quillet demo\n"
    "\n"
    "Prints a short tour: layouts over a sample event, level names and letters, a user\n"
    "pattern and log-file names. Dates are shown in this process's local time.\n";

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

constexpr Quillet::Int64 kSampleMoment = 1709611382;  // 2024-03-05 04:03:02 UTC

Quillet::LoggingEvent SampleEvent() {
    Quillet::LoggingEvent event;
    event.loggerName = StringView_Base<char>("app.db");
    event.level = Quillet::WARN;
    event.threadId = 6700;
    event.time = kSampleMoment;
    event.milliseconds = 7;
    event.seriesNo = 42;
    return event;
}

void ShowLayouts(Output& output) {
    Quillet::ThreadContext::Map::Set("user", "alice");
    Quillet::ThreadContext::Stack::Push("req-7");
    Quillet::GlobalContext::Map::Set("service", "billing");
    output.Line("Layouts over a sample event: logger app.db, level WARN, thread 6700, series 42,");
    output.Line(
        "at 2024-03-05 04:03:02.007 UTC; MDC user=alice, NDC req-7, GlobalMap service=billing");
    const Quillet::LoggingEvent event = SampleEvent();
    const char* const layouts[] = {
        "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {NDC} - ",
        "{level:1} {HH}:{mm}:{ss}.{fff} {logger:-10}|{seriesNo:d05}|{MDC:user}|",
        "[{thread:d}] {level:10} {GlobalMap:service} {M}/{d} {unknown}(unknown tokens vanish)",
    };
    for (const char* layout : layouts) {
        bool cut = false;
        output.Line(std::string("  ") + layout);
        output.Line("    => " + ExpandLayout(layout, event, cut));
    }
    Quillet::ThreadContext::Map::Clear();
    Quillet::ThreadContext::Stack::Clear();
    Quillet::GlobalContext::Map::Clear();
}

void ShowLevels(Output& output) {
    output.Line("");
    output.Line("Levels: configuration text -> value, name, letter");
    const char* const texts[] = {" warning ", "Error", "emergency", "info", "70001", "LOUD"};
    for (const char* text : texts) {
        const int level = Quillet::Utility::ToLogLevel(DString(
            StringView_Base<char>(text, static_cast<int>(std::char_traits<char>::length(text)))));
        output.Line("  \"" + std::string(text) + "\" -> " + std::to_string(level) + ", " +
                    std::string(std::string_view(Quillet::Utility::LogLevelToName(level))) + ", '" +
                    Quillet::Utility::LogLevelToChar(level) + "'");
    }
}

void ShowUserPattern(Output& output) {
    const char* pattern = "Dear {name}, your {item} ships on {date:long}.";
    output.Line("");
    output.Line("A user pattern, key \"name\" replaced by \"Ada\", other tokens kept:");
    output.Line(std::string("  ") + pattern);
    output.Line("    => " + std::string(std::string_view(
                                Quillet::Utility::UserPatternConvert(pattern, "name", "Ada"))));
}

void ShowFileNames(Output& output) {
    output.Line("");
    output.Line("Log-file names at the sample moment (a relative path lies beside this program):");
    const char* const patterns[] = {"logs\\{ProcessName}.{yyyy}{MM}{dd}.log",
                                    "{Temp}quillet-{ProcessID}-{HH}{mm}.log"};
    for (const char* pattern : patterns) {
        Quillet::Int64 moment = kSampleMoment;
        output.Line(std::string("  ") + pattern);
        output.Line("    => " + ToUtf8(std::wstring_view(
                                    Quillet::Utility::PatternToFileName(pattern, &moment))));
    }
}

}  // namespace

void RunDemo(const Arguments& arguments, Output& output) {
    ExpectAtMost(ParseArguments(arguments, {}), 0);
    ShowLayouts(output);
    ShowLevels(output);
    ShowUserPattern(output);
    ShowFileNames(output);
}

}  // namespace quillet_tool
