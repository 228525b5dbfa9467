#!/usr/bin/env bash
# The Windows DLL on the universal C runtime, built with the pinned zig (fetched by the
# configure), its tests run under Wine; then its package tests (the ZIP unpacked and consumed,
# by MinGW's gcc as well), timed apart.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages ninja:ninja-build npm:npm x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 \
    llvm-readobj:llvm lld-link:lld clang:clang /usr/lib/wine/wine64:wine64 \
    pkg-config:pkg-config x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
    x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix

cmake --preset windows-ucrt && cmake --build --preset windows-ucrt
windows_package_tests windows-ucrt
