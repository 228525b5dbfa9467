// B2: one layout line, beside spdlog's pattern_formatter over a log message with the same
// fields. Both convert the event's second to local time once and reuse it, as both do for
// the events of one second. Our layout's {NDC} (the thread's diagnostic stack, empty here)
// writes nothing, so the spdlog pattern carries the two blanks around it as literal text;
// the texts then differ only in the case of the level name, spdlog's own "info".
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <string>

#include "bench_names.h"
#include "output_check.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/string.h"

#if QUILLET_BENCH_SPDLOG
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#endif

namespace quillet_bench {

namespace {

using Brontal::Utility::String::StringView_Base;

constexpr char kLayout[] =
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {NDC} - ";
constexpr Quillet::Int64 kEventSecond = 1706000851;  // 2024-01-23 09:07:31 UTC
constexpr unsigned short kEventMilliseconds = 42;
constexpr int kLineSize = 256;

Quillet::LoggingEvent MakeEvent() {
    Quillet::LoggingEvent event;
    event.loggerName = StringView_Base<char>("app.db");
    event.level = Quillet::INFO;
    event.threadId = 0x1234;  // written in hexadecimal: 1234, as spdlog writes 1234 decimal
    event.time = kEventSecond;
    event.milliseconds = kEventMilliseconds;
    return event;
}

// The caller's way to expand a layout: a lambda bound to the event, handed to Convert
// directly.
int ExpandLayout(const char* layout, const Quillet::LoggingEvent& event, char* out, int size) {
    return Quillet::PatternToString::Convert(
        layout, out, size, [&event](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
        });
}

// The same expansion with the handler wrapped in a TokenHandler (std::function), as a caller
// that stores or passes handlers around does; reported beside the direct one.
int ExpandLayoutWrapped(const char* layout, const Quillet::LoggingEvent& event, char* out,
                        int size) {
    const Quillet::TokenHandler handler = [&event](const char* token, int length, char* at,
                                                   int room) {
        return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
    };
    return Quillet::PatternToString::Convert(layout, out, size, handler);
}

using LayoutExpansion = int (*)(const char*, const Quillet::LoggingEvent&, char*, int);

template <LayoutExpansion Expand>
void RunLayoutOurs(benchmark::State& state) {
    const Quillet::LoggingEvent event = MakeEvent();
    char line[kLineSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Expand(kLayout, event, line, kLineSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunLayoutOurs<ExpandLayoutWrapped>)->Name(kLayoutOursWrapped);
BENCHMARK(RunLayoutOurs<ExpandLayout>)->Name(kLayoutOurs);

template <LayoutExpansion Expand = ExpandLayout>
std::string OurLine() {
    char line[kLineSize];
    const Quillet::LoggingEvent event = MakeEvent();
    return std::string(line, static_cast<std::size_t>(Expand(kLayout, event, line, kLineSize)));
}

#if QUILLET_BENCH_SPDLOG
std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

constexpr char kSpdlogPattern[] = "%Y-%m-%d %H:%M:%S.%e [%t] %-8l %n  - ";

spdlog::details::log_msg MakeMessage() {
    const auto moment = std::chrono::system_clock::time_point(
        std::chrono::seconds(kEventSecond) + std::chrono::milliseconds(kEventMilliseconds));
    spdlog::details::log_msg message(moment, spdlog::source_loc{}, "app.db", spdlog::level::info,
                                     "message");
    message.thread_id = 1234;
    return message;
}

void RunLayoutSpdlog(benchmark::State& state) {
    spdlog::pattern_formatter formatter(kSpdlogPattern, spdlog::pattern_time_type::local, "");
    const spdlog::details::log_msg message = MakeMessage();
    spdlog::memory_buf_t line;
    for (auto _ : state) {
        line.clear();
        formatter.format(message, line);
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunLayoutSpdlog)->Name(kLayoutSpdlog);

bool CheckLayoutSpdlog(std::string& report) {
    spdlog::pattern_formatter formatter(kSpdlogPattern, spdlog::pattern_time_type::local, "");
    spdlog::memory_buf_t buffer;
    formatter.format(MakeMessage(), buffer);
    return SameText(UpperCase(OurLine()), UpperCase(std::string(buffer.data(), buffer.size())),
                    report);
}
const bool checkedSpdlog = AddOutputCheck({kLayoutSpdlog, CheckLayoutSpdlog});
#endif

bool CheckLayoutOurs(std::string& report) {
    AddText(report, OurLine());
    return true;
}
const bool checkedOurs = AddOutputCheck({kLayoutOurs, CheckLayoutOurs});

bool CheckLayoutOursWrapped(std::string& report) {
    return SameText(OurLine(), OurLine<ExpandLayoutWrapped>(), report);
}
const bool checkedOursWrapped = AddOutputCheck({kLayoutOursWrapped, CheckLayoutOursWrapped});

}  // namespace

}  // namespace quillet_bench
