#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quillet_bench {

// Prints every run as the console reporter does and keeps the median of each case (the run
// itself when there is only one repetition), from which PrintTable makes the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintTable(std::ostream& out) const;

  private:
    struct Result {
        double nanoseconds = 0;  // real time per iteration
    };
    const Result* Find(const std::string& name) const;

    std::map<std::string, Result> m_results;
};

}  // namespace quillet_bench
