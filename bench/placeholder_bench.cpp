// B6: one format call with many placeholders, 1,000 and 10,000 of them, each taking its own
// int: FormatList as the engine's callers use it, and FormatListWithSpans as `quillet format`
// uses it to name the placeholders that wrote nothing. The work is linear in the placeholders,
// so the time of 10,000 is about ten times that of 1,000.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_names.h"
#include "quillet/buffer_formatter.h"

namespace quillet_bench {

namespace {

struct ManyPlaceholders {
    std::string formatTemplate;
    std::vector<Quillet::detail::FormatArg> arguments;
    std::vector<char> out;
    std::vector<Quillet::detail::GroupSpan> spans;

    explicit ManyPlaceholders(int count) {
        for (int i = 0; i < count; ++i) {
            formatTemplate += "{$} ";
            arguments.push_back(Quillet::detail::MakeArg(i * 7919));
        }
        out.resize(static_cast<std::size_t>(count) * 12 + 1);
        spans.resize(static_cast<std::size_t>(count));
    }
    int Size() const { return static_cast<int>(out.size()); }
    int Count() const { return static_cast<int>(arguments.size()); }
};

void RunFormatList(benchmark::State& state) {
    ManyPlaceholders many(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Quillet::BufferFormatter formatter{many.out.data(), many.out.data(), many.Size()};
        benchmark::DoNotOptimize(
            formatter.FormatList(many.formatTemplate.c_str(), many.arguments.data(), many.Count()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RunFormatListWithSpans(benchmark::State& state) {
    ManyPlaceholders many(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Quillet::BufferFormatter formatter{many.out.data(), many.out.data(), many.Size()};
        benchmark::DoNotOptimize(formatter.FormatListWithSpans(many.formatTemplate.c_str(),
                                                               many.arguments.data(), many.Count(),
                                                               many.spans.data(), many.Count()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PlaceholderCounts(benchmark::internal::Benchmark* b) {
    for (int count : kPlaceholderCounts)
        b->Arg(count);
}
BENCHMARK(RunFormatList)->Name(kPlaceholders)->Apply(PlaceholderCounts);
BENCHMARK(RunFormatListWithSpans)->Name(kPlaceholdersWithSpans)->Apply(PlaceholderCounts);

}  // namespace

}  // namespace quillet_bench
