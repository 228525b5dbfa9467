#!/usr/bin/env bash
# The whole native test suite under AddressSanitizer with UndefinedBehaviorSanitizer, then
# under ThreadSanitizer. Any report fails the stage (the presets halt on the first one).
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages cmake:cmake ninja:ninja-build g++:g++ gcc:gcc /usr/include/gtest/gtest.h:libgtest-dev

for preset in asan tsan; do
    echo "--- ${preset}"
    cmake --preset "${preset}" && cmake --build --preset "${preset}" && ctest --preset "${preset}"
done
