// quillet demo: a short tour of layouts, levels, a user pattern and file names.
#include <chrono>
#include <string>

#include <quillet/buffer_formatter.h>
#include <quillet/date_time.h>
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
    "Prints a short tour: the diagnostic line prefix of this moment, a few format specs,\n"
    "layouts over a sample event, level names and letters, a user pattern and log-file\n"
    "names. Dates are shown in this process's local time.\n";

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

constexpr Quillet::Int64 kSampleMoment = 1709611382;  // 2024-03-05 04:03:02 UTC

// Fixed values keep the tour the same from run to run, apart from the local time zone. The
// milliseconds are a field of their own beside the whole seconds of `time`; the small 7 shows
// whether a fraction is padded with zeros.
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

// For short samples only: the engine is given a buffer of 128 characters and its size. The string
// is built from the returned length, so it does not depend on a closing null.
std::string Formatted(const char* formatTemplate, const auto&... args) {
    char text[128];
    Quillet::BufferFormatter formatter{text, text, sizeof text};
    const int length = formatter.Format(formatTemplate, args...);
    return std::string(text, static_cast<std::size_t>(length));
}

void ShowEngine(Output& output) {
    const auto now = Quillet::DateTime::Now();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps the part below a second: 1709611382007 milliseconds leave 7.
    const auto millisecond = static_cast<unsigned short>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    output.Line("The diagnostic line prefix of a warning written now on thread 1A2C (\"|\" marks");
    output.Line("its end, a blank):");
    // The fields follow the C `tm` convention, where years count from 1900 and months from 0:
    // March 2024 is held as 124 and 2, hence the two additions.
    output.Line("  " +
                Formatted("{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ",
                          'W', now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                          now.tm_min, now.tm_sec, millisecond,
                          static_cast<Quillet::ULong>(0x1A2C)) +
                "|");
    output.Line("");
    output.Line("Format specs:");
    // The left half of each line is plain text that never passes through the engine, which is why
    // its braces show. It has to be kept in step with the call beside it by hand.
    output.Line("  {$:d03} of 7      => " + Formatted("{$:d03}", 7));
    output.Line("  {$:X04} of 255    => " + Formatted("{$:X04}", 255));
    output.Line("  {$:u} of -5       => " + Formatted("{$:u}", -5));
    output.Line("  {$:f2} of 5       => " + Formatted("{$:f2}", 5));
    output.Line("  [{$:-6}] of abc   => " + Formatted("[{$:-6}]", "abc"));
    output.Line("  [{$:6}] of abc    => " + Formatted("[{$:6}]", "abc"));
    // Numbered placeholders pick their argument by place, counted from 0, so this prints "b-a".
    output.Line("  {1}-{0} of a, b   => " + Formatted("{1}-{0}", 'a', 'b'));
    output.Line("");
}

void ShowLayouts(Output& output) {
    // The contexts must be filled before the layouts are expanded, since {MDC:user}, {NDC} and
    // {GlobalMap:service} read them. The heading below repeats these values and those of
    // SampleEvent as text, so they change together.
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
        // ExpandLayout reports through this flag whether it cut the text; the tour does not show
        // it.
        bool cut = false;
        output.Line(std::string("  ") + layout);
        output.Line("    => " + ExpandLayout(layout, event, cut));
    }
    // Empties the contexts entirely, not just the three entries set above, so nothing of this part
    // reaches the later ones.
    Quillet::ThreadContext::Map::Clear();
    Quillet::ThreadContext::Stack::Clear();
    Quillet::GlobalContext::Map::Clear();
}

void ShowLevels(Output& output) {
    output.Line("");
    output.Line("Levels: configuration text -> value, name, letter");
    // The samples vary outer blanks, letter case, plain digits and words, to show what the lookup
    // makes of each.
    const char* const texts[] = {" warning ", "Error", "emergency", "info", "70001", "LOUD"};
    for (const char* text : texts) {
        // Name and letter are then looked up from this number, not from the text, so each line
        // shows how the library itself writes the level it understood.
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
    // The view refers to a temporary result, which lives until the end of the whole statement; the
    // std::string copies it before then.
    output.Line("    => " + std::string(std::string_view(
                                Quillet::Utility::UserPatternConvert(pattern, "name", "Ada"))));
}

void ShowFileNames(Output& output) {
    output.Line("");
    output.Line("Log-file names at the sample moment (a relative path lies beside this program):");
    // The doubled backslash is a single one in the pattern. The first pattern is relative, the
    // second takes its directory from {Temp}.
    const char* const patterns[] = {"logs\\{ProcessName}.{yyyy}{MM}{dd}.log",
                                    "{Temp}quillet-{ProcessID}-{HH}{mm}.log"};
    for (const char* pattern : patterns) {
        // The moment is passed by address, and a fresh copy for each round gives every pattern the
        // same one whatever the call does with it.
        Quillet::Int64 moment = kSampleMoment;
        output.Line(std::string("  ") + pattern);
        output.Line("    => " + ToUtf8(std::wstring_view(
                                    Quillet::Utility::PatternToFileName(pattern, &moment))));
    }
}

}  // namespace

void RunDemo(const Arguments& arguments, Output& output) {
    // With no known options and no positionals allowed, any argument fails here, before the first
    // line is printed.
    ExpectAtMost(ParseArguments(arguments, {}), 0);
    ShowEngine(output);
    ShowLayouts(output);
    ShowLevels(output);
    ShowUserPattern(output);
    ShowFileNames(output);
}

}  // namespace quillet_tool
