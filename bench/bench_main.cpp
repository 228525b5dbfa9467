// Runs every case, then prints the ratios of the medians against the goals. The outputs of
// the compared cases are shown first; a case whose text differs from its peers' stops the run.
#include <benchmark/benchmark.h>

#include <iostream>

#include "output_check.h"
#include "ratio_table.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!quillet_bench::RunOutputChecks()) {
        std::cerr << "The compared cases do not write the same text.\n";
        return 1;
    }
    quillet_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable(std::cout);
    benchmark::Shutdown();
    return 0;
}
