#!/usr/bin/env bash
# The Windows DLL on the universal C runtime, built with the pinned zig (fetched by the
# configure), its tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages ninja:ninja-build npm:npm x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 \
    llvm-readobj:llvm lld-link:lld clang:clang /usr/lib/wine/wine64:wine64

cmake --preset windows-ucrt && cmake --build --preset windows-ucrt && ctest --preset windows-ucrt
