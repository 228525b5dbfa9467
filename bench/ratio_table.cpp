/*
 * Collects one time per benchmark while the library reports its runs, then turns pairs of those
 * times into a table of ratios. ReportRuns fills the map of results, keyed by the full run name,
 * and PrintTable looks the names up through Find, so it has to be called after the benchmarks have
 * run. A case without a usable result, for example one filtered out on the command line, costs
 * only the rows that need it.
 */
#include "ratio_table.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_names.h"

namespace quillet_bench {

namespace {

// The adjusted time is per iteration but in the unit the benchmark chose, so it is brought to
// nanoseconds before cases are compared: 1.5 in microseconds becomes 1500. The default branch
// covers nanoseconds.
double Nanoseconds(const benchmark::BenchmarkReporter::Run& run) {
    const double perIteration = run.GetAdjustedRealTime();
    switch (run.time_unit) {
        case benchmark::kSecond:
            return perIteration * 1e9;
        case benchmark::kMillisecond:
            return perIteration * 1e6;
        case benchmark::kMicrosecond:
            return perIteration * 1e3;
        default:
            return perIteration;
    }
}

struct Row {
    std::string name;
    std::string ours;
    std::string peer;
    double ratio = 0;
    // Times and growth use an upper bound, thread throughput a lower one.
    bool atMost = true;  // the goal is an upper bound (else a lower one)
    // Zero means that the row has no goal and gets no verdict.
    double goal = 0;
};

// The format must consume exactly one double; text beyond 63 characters is cut.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintRow(std::ostream& out, const Row& row) {
    char line[256];
    // The bound itself counts as met, and the unrounded ratio is compared: 0.803 against an upper
    // goal of 0.80 prints as 0.80 and is still NOT MET.
    const bool met = row.atMost ? row.ratio <= row.goal : row.ratio >= row.goal;
    std::snprintf(line, sizeof line, "%-40s %12s %12s %7.2f  %s %.2f  %s\n", row.name.c_str(),
                  row.ours.c_str(), row.peer.c_str(), row.ratio, row.atMost ? "<=" : ">=", row.goal,
                  met ? "met" : "NOT MET");
    out << line;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // The base class prints the usual console output, which overriding this method would otherwise
    // suppress.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Without repetitions the one measured run stands for the case. With them the separate
        // runs are passed over and the median aggregate is taken, so that a single slow run does
        // not decide a ratio.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || !(single || median)) continue;
        // The run name carries arguments and thread count but not the aggregate's suffix, so a
        // median is found under the same key as a single run.
        m_results[run.run_name.str()] = Result{Nanoseconds(run)};
    }
}

// Null means no result was stored; the pointer refers into the map and stays valid while that
// entry exists.
const RatioReporter::Result* RatioReporter::Find(const std::string& name) const {
    auto found = m_results.find(name);
    return found == m_results.end() ? nullptr : &found->second;
}

void RatioReporter::PrintTable(std::ostream& out) const {
    std::vector<Row> rows;
    // Adds a row of our time divided by the peer's, so smaller is better: 20 ns against 80 ns
    // gives 0.25. Nothing is added when either result is absent or the divisor is not positive.
    auto compare = [&](const char* label, const char* ours, const char* peer, double goal) {
        const Result* a = Find(ours);
        const Result* b = Find(peer);
        if (!a || !b || b->nanoseconds <= 0) return;
        rows.push_back({label, Format("%.1f ns", a->nanoseconds), Format("%.1f ns", b->nanoseconds),
                        a->nanoseconds / b->nanoseconds, true, goal});
    };
    compare("B1 prefix Format / snprintf", kPrefixOurs, kPrefixSnprintf, 0.25);
    compare("B1 prefix Format / fmt::format_to_n", kPrefixOurs, kPrefixFmt, 0.80);
    compare("B2 layout Convert / spdlog header-only", kLayoutOurs, kLayoutSpdlogHeaderOnly, 0.80);
    compare("B2 layout Convert / spdlog compiled lib", kLayoutOurs, kLayoutSpdlog, 0);
    compare("B2 through a TokenHandler / spdlog h-o", kLayoutOursWrapped, kLayoutSpdlogHeaderOnly,
            0);
    compare("B2 spdlog compiled lib / header-only", kLayoutSpdlog, kLayoutSpdlogHeaderOnly, 0);
    compare("B2c CompiledLayout / spdlog header-only", kLayoutCompiled, kLayoutSpdlogHeaderOnly,
            0.35);
    compare("B2c CompiledLayout / hand-written floor", kLayoutCompiled, kLayoutFloor, 2.5);
    compare("B2 layout Convert / hand-written floor", kLayoutOurs, kLayoutFloor, 0);
    compare("B2mc CompiledLayout / log4cxx", kMdcLayoutCompiled, kMdcLayoutLog4cxx, 0.35);
    compare("B2m layout Convert / log4cxx", kMdcLayoutOurs, kMdcLayoutLog4cxx, 0);
    compare("B3 LogLog::Write / raw write(2)", kLineOurs, kLineWrite, 1.25);
    compare("B3 LogLog::Write / spdlog file sink", kLineOurs, kLineSpdlog, 1.00);

    // Cost per character: the dearest length against the cheapest.
    double cheapest = 0, dearest = 0;
    for (int length : kConvertLengths) {
        // The key must match the name the library builds for an argument, the case name, a slash
        // and the number.
        const Result* r = Find(std::string(kConvertScaling) + "/" + std::to_string(length));
        if (!r) continue;
        const double perCharacter = r->nanoseconds / length;
        // Zero marks that no length has been seen yet; without this test the minimum would stay at
        // zero.
        cheapest = cheapest == 0 ? perCharacter : std::min(cheapest, perCharacter);
        dearest = std::max(dearest, perCharacter);
    }
    if (cheapest > 0) {
        // The two middle columns hold the dearest and cheapest cost here, not ours and a peer's.
        // If only one length ran, the ratio is 1.
        rows.push_back({"B4 Convert 16..4096: ns/char max / min", Format("%.2f max", dearest),
                        Format("%.2f min", cheapest), dearest / cheapest, true, 1.5});
    }

    // With real time and several threads, the time per iteration is the wall time of one line
    // among all threads: its inverse is the aggregate rate.
    auto linesPerSecond = [&](int threads) -> double {
        const Result* r =
            Find(std::string(kLineThreads) + "/real_time/threads:" + std::to_string(threads));
        // 500 ns per line gives 2,000,000 lines per second, shown as 2.00 M/s; 0 stands for no
        // usable result.
        return r && r->nanoseconds > 0 ? 1e9 / r->nanoseconds : 0;
    };
    const double single = linesPerSecond(1);
    for (int threads : kThreadCounts) {
        // One thread is the baseline, so it gets no row of its own, and without it none of the
        // other counts can be compared.
        if (threads == 1 || single <= 0 || linesPerSecond(threads) <= 0) continue;
        // The printing loop below searches this label for the thread count, so a change of wording
        // here must be made there too.
        const std::string label =
            "B4 LogLog lines/s " + std::to_string(threads) + " threads / 1 thread";
        rows.push_back({label, Format("%.2f M/s", linesPerSecond(threads) / 1e6),
                        Format("%.2f M/s", single / 1e6), linesPerSecond(threads) / single, false,
                        0.8});
    }

    // Linear work: ten times the placeholders take about ten times as long.
    auto growth = [&](const char* label, const char* name) {
        // Relies on the smaller count standing first in kPlaceholderCounts. With 5,000 ns for the
        // few and 52,000 ns for the many the ratio is 10.4, within the bound of 12, which leaves
        // some room above tenfold.
        const std::string base = std::string(name) + "/";
        const Result* few = Find(base + std::to_string(kPlaceholderCounts[0]));
        const Result* many = Find(base + std::to_string(kPlaceholderCounts[1]));
        if (!few || !many || few->nanoseconds <= 0) return;
        rows.push_back({label, Format("%.0f ns", many->nanoseconds),
                        Format("%.0f ns", few->nanoseconds), many->nanoseconds / few->nanoseconds,
                        true, 12});
    };
    growth("B6 FormatList 10000 / 1000 placeholders", kPlaceholders);
    growth("B6 ...WithSpans 10000 / 1000", kPlaceholdersWithSpans);

    char header[256];
    std::snprintf(header, sizeof header, "\n%-40s %12s %12s %7s  %-7s  %s\n", "Case (median)",
                  "ours", "peer", "ratio", "goal", "result");
    out << header;
    for (const Row& row : rows) {
        // Only the 8-thread ratio carries the goal; 2 and 4 threads are shown for the trend,
        // and a row without a goal (0) is shown as a figure only.
        const bool trend = !row.atMost && row.name.find(" 8 threads") == std::string::npos;
        if (trend || row.goal == 0) {
            char line[256];
            std::snprintf(line, sizeof line, "%-40s %12s %12s %7.2f\n", row.name.c_str(),
                          row.ours.c_str(), row.peer.c_str(), row.ratio);
            out << line;
            continue;
        }
        PrintRow(out, row);
    }
    // This case has no peer and hence no ratio, so it is printed after the rows as a bare time.
    if (const Result* r = Find(kFileName)) {
        char line[256];
        std::snprintf(line, sizeof line, "%-40s %12s %12s\n", "B5 PatternToFileName",
                      Format("%.1f ns", r->nanoseconds).c_str(), "(no peer)");
        out << line;
    }
}

}  // namespace quillet_bench
