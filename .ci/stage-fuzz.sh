#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time from its seed corpus. A crash,
# a sanitizer report, a violated invariant, a leak or a time-out fails the stage.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages cmake:cmake ninja:ninja-build clang++:clang \
    /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev

cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_all

seconds=${FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1

failed=()
for binary in build/fuzz/bin/fuzz_*; do
    name=${binary##*/fuzz_}
    seeds=fuzz/corpus/${name}
    mkdir -p "$work/${name}/corpus" "$work/${name}/artifacts"
    echo "--- fuzz_${name} (${seconds} s)"
    # New inputs go to the scratch corpus; the seeds in the repository are only read.
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
            -print_final_stats=1 -artifact_prefix="$work/${name}/artifacts/" \
            "$work/${name}/corpus" "$seeds" > "$work/${name}.log" 2>&1; then
        tail -n 60 "$work/${name}.log"
        for artifact in "$work/${name}"/artifacts/*; do
            [ -f "$artifact" ] && { echo "input ${artifact##*/}:"; od -c "$artifact" | head -n 20; }
        done
        failed+=("$name")
        continue
    fi
    grep -E '^stat::number_of_executed_units|^Done ' "$work/${name}.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
echo "all fuzz targets ran clean for ${seconds} s each"
