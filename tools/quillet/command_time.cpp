// quillet time: the local date and time of a moment.
#include <cstdint>
#include <string>

#include <quillet/date_time.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kTimeHelp =
    "usage: quillet time [SECONDS|now]\n"
    "\n"
    "Prints the local date and time (yyyy-MM-dd HH:mm:ss) of a moment in seconds since\n"
    "1970-01-01 00:00:00 UTC; without an argument, of now. The moments the library can\n"
    "hold lie about 29,000 years either side of 1970 (-922337203685 to 922337203685).\n"
    "\n"
    "example: quillet time 1709611382\n";

namespace {
// The library's time points count 100-nanosecond ticks in 64 bits.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
static_assert(kLargestMoment == INT64_MAX / kTicksPerSecond);
}  // namespace

void RunTime(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    ExpectAtMost(parsed, 1);
    const std::string_view text = parsed.positionals.empty() ? "now" : parsed.positionals[0];
    const std::int64_t seconds = ParseMoment(text, "SECONDS");
    const Quillet::DateTime::TimePoint point{
        Quillet::DateTime::TimePoint::duration(seconds * kTicksPerSecond)};
    output.Line(std::string_view(Quillet::Utility::toYMDHMS(point)));
}

}  // namespace quillet_tool
