// B1: the diagnostic line prefix, nine arguments, beside snprintf and fmt::format_to_n.
// Every case writes the same 34 characters and a NUL into a 64-byte buffer; the values pass
// through DoNotOptimize so that no case can fold them into constants.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_names.h"
#include "output_check.h"
#include "quillet/buffer_formatter.h"

#if QUILLET_BENCH_FMT
#include <fmt/format.h>
#endif

namespace quillet_bench {

namespace {

struct PrefixFields {
    char letter = 'W';
    int year = 2024;
    int month = 1;
    int day = 23;
    int hour = 9;
    int minute = 7;
    int second = 31;
    unsigned short milliseconds = 42;
    Quillet::ULong threadId = 0x1A2C;
};

constexpr int kBufferSize = 64;
constexpr char kOurTemplate[] =
    "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ";
constexpr char kPrintfFormat[] = "%c %04d%02d%02d %02d:%02d:%02d.%03u [%05X] - ";
constexpr char kExpected[] = "W 20240123 09:07:31.042 [01A2C] - ";

int FormatOurs(char* buffer, const PrefixFields& f) {
    Quillet::BufferFormatter formatter{buffer, buffer, kBufferSize};
    return formatter.Format(kOurTemplate, f.letter, f.year, f.month, f.day, f.hour, f.minute,
                            f.second, f.milliseconds, f.threadId);
}

int FormatSnprintf(char* buffer, const PrefixFields& f) {
    return std::snprintf(buffer, kBufferSize, kPrintfFormat, f.letter, f.year, f.month, f.day,
                         f.hour, f.minute, f.second, static_cast<unsigned>(f.milliseconds),
                         static_cast<unsigned>(f.threadId));
}

#if QUILLET_BENCH_FMT
int FormatFmt(char* buffer, const PrefixFields& f) {
    const auto result = fmt::format_to_n(
        buffer, kBufferSize - 1, "{} {:04}{:02}{:02} {:02}:{:02}:{:02}.{:03} [{:05X}] - ", f.letter,
        f.year, f.month, f.day, f.hour, f.minute, f.second, f.milliseconds, f.threadId);
    *result.out = '\0';
    return static_cast<int>(result.size);
}
#endif

template <int (*Write)(char*, const PrefixFields&)>
void RunPrefix(benchmark::State& state) {
    PrefixFields fields;
    char buffer[kBufferSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(Write(buffer, fields));
        benchmark::ClobberMemory();
    }
}

template <int (*Write)(char*, const PrefixFields&)>
bool CheckPrefix(std::string& report) {
    char buffer[kBufferSize];
    const int length = Write(buffer, PrefixFields{});
    return SameText(kExpected, std::string(buffer, static_cast<std::size_t>(length)), report) &&
           buffer[length] == '\0';
}

BENCHMARK(RunPrefix<FormatOurs>)->Name(kPrefixOurs);
BENCHMARK(RunPrefix<FormatSnprintf>)->Name(kPrefixSnprintf);
const bool checkedOurs = AddOutputCheck({kPrefixOurs, CheckPrefix<FormatOurs>});
const bool checkedSnprintf = AddOutputCheck({kPrefixSnprintf, CheckPrefix<FormatSnprintf>});
#if QUILLET_BENCH_FMT
BENCHMARK(RunPrefix<FormatFmt>)->Name(kPrefixFmt);
const bool checkedFmt = AddOutputCheck({kPrefixFmt, CheckPrefix<FormatFmt>});
#endif

}  // namespace

}  // namespace quillet_bench
