// B2: one layout line. Ours three ways (Convert with a lambda, Convert through a TokenHandler,
// CompiledLayout::Format) beside spdlog's pattern formatter, header-only and from its compiled
// library, and beside a hand-written floor of the same line. B2m and B2mc: the layout with
// the thread's context value and stack, through Convert and compiled (log4cxx beside them in
// log4cxx_layout_bench.cpp). Every side converts the event's second to local time once and
// reuses it, as each does for the events of one second. spdlog writes its own lower-case
// level names; otherwise the texts agree.
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <string>

#include "bench_names.h"
#include "layout_case.h"
#include "layout_floor.h"
#include "our_layout.h"
#include "output_check.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/string.h"
#include "quillet/thread_context.h"

#if QUILLET_BENCH_SPDLOG
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>

#include "spdlog_header_only.h"
#endif

namespace quillet_bench {

Quillet::LoggingEvent MakeEvent(long long second, unsigned short milliseconds) {
    Quillet::LoggingEvent event;
    event.loggerName = Brontal::Utility::String::StringView_Base<char>("app.db");
    event.level = Quillet::INFO;
    event.threadId = kThreadId;
    event.time = second;
    event.milliseconds = milliseconds;
    return event;
}

Quillet::LoggingEvent MakeEvent() {
    return MakeEvent(kEventSecond, kEventMilliseconds);
}

namespace {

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

template <LayoutExpansion Expand, const char* Layout>
void RunConvert(benchmark::State& state) {
    const OurContext context;
    const Quillet::LoggingEvent event = MakeEvent();
    char line[kLineSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Expand(Layout, event, line, kLineSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunConvert<ExpandLayoutWrapped, kLayout>)->Name(kLayoutOursWrapped);
BENCHMARK(RunConvert<ExpandLayout, kLayout>)->Name(kLayoutOurs);
BENCHMARK(RunConvert<ExpandLayout, kMdcLayout>)->Name(kMdcLayoutOurs);

template <const char* Layout>
void RunCompiled(benchmark::State& state) {
    const OurContext context;
    const Quillet::CompiledLayout layout(Layout);
    const Quillet::LoggingEvent event = MakeEvent();
    char line[kLineSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.Format(event, line, kLineSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunCompiled<kLayout>)->Name(kLayoutCompiled);
BENCHMARK(RunCompiled<kMdcLayout>)->Name(kMdcLayoutCompiled);

void RunFloor(benchmark::State& state) {
    FloorLayout floor;
    const Quillet::LoggingEvent event = MakeEvent();
    char line[kLineSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.Format(event, line, kLineSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunFloor)->Name(kLayoutFloor);

template <const char* Layout>
std::string CompiledLine() {
    const OurContext context;
    char line[kLineSize];
    const int n = Quillet::CompiledLayout(Layout).Format(MakeEvent(), line, kLineSize);
    return std::string(line, static_cast<std::size_t>(n));
}

std::string WrappedLine() {
    const OurContext context;
    char line[kLineSize];
    const int n = ExpandLayoutWrapped(kLayout, MakeEvent(), line, kLineSize);
    return std::string(line, static_cast<std::size_t>(n));
}

std::string FloorLine() {
    char line[kLineSize];
    FloorLayout floor;
    return std::string(line, static_cast<std::size_t>(floor.Format(MakeEvent(), line, kLineSize)));
}

std::string OurLine(const char* layout) {
    const OurContext context;
    return ConvertLine(layout, MakeEvent());
}

bool ShowOurLine(std::string& report) {
    AddText(report, OurLine(kLayout));
    return true;
}
bool ShowOurMdcLine(std::string& report) {
    AddText(report, OurLine(kMdcLayout));
    return true;
}
const bool checks[] = {
    AddOutputCheck({kLayoutOurs, ShowOurLine}),
    AddOutputCheck({kLayoutOursWrapped,
                    [](std::string& r) { return SameText(OurLine(kLayout), WrappedLine(), r); }}),
    AddOutputCheck(
        {kLayoutCompiled,
         [](std::string& r) { return SameText(OurLine(kLayout), CompiledLine<kLayout>(), r); }}),
    AddOutputCheck(
        {kLayoutFloor, [](std::string& r) { return SameText(OurLine(kLayout), FloorLine(), r); }}),
    AddOutputCheck({kMdcLayoutOurs, ShowOurMdcLine}),
    AddOutputCheck({kMdcLayoutCompiled,
                    [](std::string& r) {
                        return SameText(OurLine(kMdcLayout), CompiledLine<kMdcLayout>(), r);
                    }}),
};

#if QUILLET_BENCH_SPDLOG
namespace spdlog_compiled {
#include "spdlog_layout_case.inc"
}  // namespace spdlog_compiled

BENCHMARK(spdlog_compiled::Run)->Name(kLayoutSpdlog);
BENCHMARK(spdlog_header_only::Run)->Name(kLayoutSpdlogHeaderOnly);

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const bool spdlogChecks[] = {
    AddOutputCheck({kLayoutSpdlog,
                    [](std::string& r) {
                        return SameText(UpperCase(OurLine(kLayout)),
                                        UpperCase(spdlog_compiled::Line()), r);
                    }}),
    AddOutputCheck({kLayoutSpdlogHeaderOnly,
                    [](std::string& r) {
                        return SameText(UpperCase(OurLine(kLayout)),
                                        UpperCase(spdlog_header_only::Line()), r);
                    }}),
};
#endif

}  // namespace

std::string ConvertLine(const char* layout, const Quillet::LoggingEvent& event) {
    char line[kLineSize];
    return std::string(line,
                       static_cast<std::size_t>(ExpandLayout(layout, event, line, kLineSize)));
}

OurContext::OurContext() {
    Quillet::ThreadContext::Map::Set("user", "alice");
    Quillet::ThreadContext::Stack::Push("req-7");
}

OurContext::~OurContext() {
    Quillet::ThreadContext::Stack::Clear();
    Quillet::ThreadContext::Map::Clear();
}

}  // namespace quillet_bench
