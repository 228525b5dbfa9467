#!/bin/sh
# Peers: Google Benchmark is required; spdlog, {fmt} and log4cxx 1.0 enable their cases when
# found (Debian: apt-get install libbenchmark-dev libspdlog-dev libfmt-dev liblog4cxx-dev).
# Builds the benchmarks with the "bench" preset and runs every case many times for a short
# while, the repetitions of all cases interleaved so that a busy spell of the machine does not
# fall on one side of a comparison only; the table at the end compares the medians. Extra
# arguments go to the benchmark program, e.g.
#   bench/run.sh --benchmark_filter=B2
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench --target quillet_bench >/dev/null
exec build/bench/bin/quillet_bench --benchmark_repetitions="${QUILLET_BENCH_REPETITIONS:-15}" \
    --benchmark_min_time="${QUILLET_BENCH_MIN_TIME:-0.1}" \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@"
