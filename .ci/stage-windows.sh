#!/usr/bin/env bash
# The Windows DLL cross-built with MinGW-w64, its tests run under Wine; then its package tests
# (the ZIP unpacked and consumed), timed apart.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

# npm: the package tests configure a consumer with the zig toolchain, which its ZIP refuses.
ensure_packages ninja:ninja-build x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
    x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix \
    /usr/lib/wine/wine64:wine64 llvm-readobj:llvm lld-link:lld clang:clang \
    pkg-config:pkg-config npm:npm

cmake --preset windows && cmake --build --preset windows
windows_package_tests windows
