#!/usr/bin/env bash
# The Windows DLL cross-built with MinGW-w64, its tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages ninja:ninja-build x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
    x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix \
    /usr/lib/wine/wine64:wine64 llvm-readobj:llvm lld-link:lld clang:clang

cmake --preset windows && cmake --build --preset windows && ctest --preset windows
