// B4 (patterns): Convert of layouts from 16 to 4096 characters. The pattern repeats one
// 16-character unit of literal text and two tokens, so that the cost per character shows
// the fixed cost of an expansion against the cost of its tokens.
// B5: PatternToFileName of a typical log-file pattern, reported without a peer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_names.h"
#include "quillet/file_name.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/string.h"

namespace quillet_bench {

namespace {

using Brontal::Utility::String::StringView_Base;

constexpr char kUnit[] = "[{level}] {ss}: ";
static_assert(sizeof kUnit - 1 == 16);

std::string RepeatedPattern(int length) {
    std::string pattern;
    while (static_cast<int>(pattern.size()) < length)
        pattern += kUnit;
    return pattern;
}

void RunConvertScaling(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::string pattern = RepeatedPattern(length);
    Quillet::LoggingEvent event;
    event.loggerName = StringView_Base<char>("app.db");
    event.level = Quillet::WARN;
    event.time = 1706000851;
    std::vector<char> out(static_cast<std::size_t>(length) + 1);
    const int size = static_cast<int>(out.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quillet::PatternToString::Convert(
            pattern.c_str(), out.data(), size,
            [&event](const char* token, int tokenLength, char* at, int room) {
                return Quillet::Utility::OnToken_Layout(token, tokenLength, at, room, event);
            }));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * length);
}

void ConvertLengths(benchmark::internal::Benchmark* b) {
    for (int length : kConvertLengths)
        b->Arg(length);
}
BENCHMARK(RunConvertScaling)->Name(kConvertScaling)->Apply(ConvertLengths);

void RunFileName(benchmark::State& state) {
    Quillet::Int64 moment = 1706000851;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quillet::Utility::PatternToFileName(
            "logs\\{ProcessName}.{yyyy}{MM}{dd}-{HH}{mm}.{ProcessID}.log", &moment));
    }
}
BENCHMARK(RunFileName)->Name(kFileName);

}  // namespace

}  // namespace quillet_bench
