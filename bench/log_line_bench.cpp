// B3: one diagnostic line of a short message to a file, flushed per line, beside spdlog's
// basic_file_sink_st flushing every line and a raw write(2) of the very bytes that our line
// consists of (the floor). All three open a new file in the same directory, take the time
// and the thread id per line where the line shows them, and write the same fields; spdlog
// writes the thread id in decimal, its own way, so its line may differ by a character or two.
// B4 (threads): the same line from 1, 2, 4 and 8 threads into one log.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <string>

#include "bench_file.h"
#include "bench_names.h"
#include "output_check.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"

#if QUILLET_BENCH_SPDLOG
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#endif

namespace quillet_bench {

namespace {

constexpr char kMessageTemplate[] = "connection {$} opened";
constexpr int kConnection = 4711;
constexpr int kBannerSize = 85;

void WriteOurLine(int connection) {
    Quillet::LogLog::Write(Quillet::WARN, kMessageTemplate, connection);
}

void RunLineOurs(benchmark::State& state) {
    BenchFile file("loglog.log");
    if (!Quillet::LogLog::Open(file.Path().c_str())) {
        state.SkipWithError("the log cannot be opened");
        return;
    }
    int connection = kConnection;
    for (auto _ : state) {
        benchmark::DoNotOptimize(connection);
        WriteOurLine(connection);
    }
    Quillet::LogLog::Close();
}
BENCHMARK(RunLineOurs)->Name(kLineOurs);

// One line as LogLog writes it, read back from a log holding nothing else.
std::string OurLine() {
    BenchFile file("sample.log");
    if (!Quillet::LogLog::Open(file.Path().c_str())) return {};
    WriteOurLine(kConnection);
    Quillet::LogLog::Close();
    const std::string text = file.Read();
    if (text.size() < 2 * kBannerSize) return {};
    return text.substr(kBannerSize, text.size() - 2 * kBannerSize);
}

void RunLineWrite(benchmark::State& state) {
    const std::string line = OurLine();
    BenchFile file("write.log");
    const int fd = ::open(file.Path().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || line.empty()) {
        state.SkipWithError("the file cannot be opened");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
    }
    ::close(fd);
}
BENCHMARK(RunLineWrite)->Name(kLineWrite);

// Thread 0 opens the log before the timed loop and closes it after: the loop's start and end
// wait for all threads.
void RunLineThreads(benchmark::State& state) {
    static BenchFile* shared = nullptr;
    if (state.thread_index() == 0) {
        shared = new BenchFile("threads.log");
        if (!Quillet::LogLog::Open(shared->Path().c_str())) {
            state.SkipWithError("the log cannot be opened");
        }
    }
    int connection = kConnection;
    for (auto _ : state) {
        benchmark::DoNotOptimize(connection);
        WriteOurLine(connection);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        Quillet::LogLog::Close();
        delete shared;
        shared = nullptr;
    }
}
void ThreadCounts(benchmark::internal::Benchmark* b) {
    for (int threads : kThreadCounts)
        b->Threads(threads);
}
BENCHMARK(RunLineThreads)->Name(kLineThreads)->Apply(ThreadCounts)->UseRealTime();

std::string Printable(std::string line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        line.replace(line.size() - 2, 2, "\\r\\n");
    }
    return line;
}

bool CheckLineOurs(std::string& report) {
    const std::string line = OurLine();
    AddText(report, Printable(line));
    return !line.empty();
}
const bool checkedOurs = AddOutputCheck({kLineOurs, CheckLineOurs});

#if QUILLET_BENCH_SPDLOG
// Digits and the thread id vary from line to line; the rest of the line must agree.
std::string Shape(std::string line) {
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        line.replace(open + 1, close - open - 1, "id");
    }
    for (char& c : line) {
        if (std::isdigit(static_cast<unsigned char>(c))) c = '9';
    }
    return line;
}

constexpr char kSpdlogPattern[] = "%L %Y%m%d %H:%M:%S.%e [%t] - %v";

spdlog::logger MakeLogger(const std::string& path) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true);
    spdlog::logger logger("bench", std::move(sink));
    logger.set_formatter(std::make_unique<spdlog::pattern_formatter>(
        kSpdlogPattern, spdlog::pattern_time_type::local, "\r\n"));
    logger.set_level(spdlog::level::trace);
    logger.flush_on(spdlog::level::trace);
    return logger;
}

void RunLineSpdlog(benchmark::State& state) {
    BenchFile file("spdlog.log");
    spdlog::logger logger = MakeLogger(file.Path());
    int connection = kConnection;
    for (auto _ : state) {
        benchmark::DoNotOptimize(connection);
        logger.warn("connection {} opened", connection);
    }
}
BENCHMARK(RunLineSpdlog)->Name(kLineSpdlog);

bool CheckLineSpdlog(std::string& report) {
    BenchFile file("spdlog-sample.log");
    {
        spdlog::logger logger = MakeLogger(file.Path());
        logger.warn("connection {} opened", kConnection);
    }
    const std::string theirs = file.Read();
    AddText(report, Printable(theirs));
    if (Shape(theirs) == Shape(OurLine())) return true;
    report.append(" expected the shape of ");
    AddText(report, Printable(OurLine()));
    return false;
}
const bool checkedSpdlog = AddOutputCheck({kLineSpdlog, CheckLineSpdlog});
#endif

}  // namespace

}  // namespace quillet_bench
