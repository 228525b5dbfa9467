#!/usr/bin/env bash
# The Linux packages as a distributor and a user take them: the .deb set made by CPack,
# lintian on every package with no error, the set unpacked and built against (CMake, and
# pkg-config shared and static from C and C++), and `cmake --install --strip` giving debug
# files that gdb reads, the -dbgsym packages' among them; and the API reference that the -dev
# package's headers document, built with no warning.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh

ensure_packages ninja:ninja-build gcc:gcc g++:g++ pkg-config:pkg-config lintian:lintian \
    gdb:gdb dpkg-shlibdeps:dpkg-dev file:file doxygen:doxygen

# The packages of the default build (the README's), which .ci/run has built already.
cmake --preset default >/dev/null
cmake --build --preset default --target quillet_utility quillet_utility_static quillet \
    quillet_pages
work=$PWD/build/packages-linux
rm -rf "$work"
mkdir -p "$work"
cpack --config build/default/CPackConfig.cmake -G DEB -B "$work/debs"

echo "--- lintian"
lintian --fail-on error --tag-display-limit 0 "$work"/debs/*.deb "$work"/debs/*.ddeb

echo "--- the .deb set unpacked and built against"
root=$work/root
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$root"; done
libdir=$(dirname "$(find "$root/usr/lib" -name 'libquillet-utility.so.*.*')")
export PKG_CONFIG_LIBDIR=$libdir/pkgconfig
unset PKG_CONFIG_PATH
version=$(env LD_LIBRARY_PATH="$libdir" "$root/usr/bin/quillet" --version | cut -d' ' -f2)
[ -f "$root/usr/share/man/man1/quillet.1.gz" ]
[ -f "$root/usr/share/bash-completion/completions/quillet" ]

# Each program runs in a folder of its own beside a Quillet.ini, which proves that the
# start-up hooks ran.
run_beside_ini() {
    local program=$1
    printf '[Quillet]\nEnableLogLog=1\n' >"$(dirname "$program")/Quillet.ini"
    env LD_LIBRARY_PATH="$libdir" "$program"
}
for form in shared static; do
    flags=(--cflags --libs)
    [ "$form" = static ] && flags=(--static --cflags --libs)
    read -r -a quillet_flags <<<"$(pkg-config "${flags[@]}" quillet-utility)"
    mkdir -p "$work/pkg-config/c_$form" "$work/pkg-config/cxx_$form"
    gcc -std=c99 -Wall -Wextra -Wpedantic -Werror tests/package/start_up_check.c \
        "${quillet_flags[@]}" -o "$work/pkg-config/c_$form/check"
    run_beside_ini "$work/pkg-config/c_$form/check"
    g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -DQUILLET_EXPECTED_VERSION="\"$version\"" \
        tests/consumer/layout_check.cpp "${quillet_flags[@]}" -o "$work/pkg-config/cxx_$form/check"
    run_beside_ini "$work/pkg-config/cxx_$form/check"
done
# The static library itself, from C with the C driver: a wholly static program.
read -r -a quillet_flags <<<"$(pkg-config --static --cflags --libs quillet-utility)"
mkdir -p "$work/pkg-config/c_archive"
gcc -static -std=c99 tests/package/start_up_check.c "${quillet_flags[@]}" \
    -o "$work/pkg-config/c_archive/check" 2>"$work/pkg-config/c_archive/link.txt" ||
    { cat "$work/pkg-config/c_archive/link.txt" >&2; exit 1; }
if ldd "$work/pkg-config/c_archive/check" >/dev/null 2>&1; then
    echo "c_archive is not a static program" >&2
    exit 1
fi
run_beside_ini "$work/pkg-config/c_archive/check"
echo "pkg-config: C and C++, shared and static: ok"

cmake -S tests/consumer/find_package -B "$work/cmake-consumer" -G Ninja \
    -DCMAKE_PREFIX_PATH="$root/usr" -DQUILLET_EXPECTED_PREFIX="$root/usr" \
    -DQUILLET_EXPECTED_VERSION="$version" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/cmake-consumer"
ctest --test-dir "$work/cmake-consumer" --output-on-failure --no-tests=error

echo "--- debug information"
# The -dbgsym packages: gdb finds the library's file by its build id.
for ddeb in "$work"/debs/*.ddeb; do dpkg-deb -x "$ddeb" "$work/dbgsym"; done
gdb -nx -batch -iex "set debug-file-directory $work/dbgsym/usr/lib/debug" \
    -ex "info line quillet_layout_format" "$libdir"/libquillet-utility.so.*.* | tee "$work/gdb.txt"
grep -q 'Line [0-9]* of ".*layout\.cpp"' "$work/gdb.txt"
# `cmake --install --strip`.
cmake -DBUILD_TREE=build/default -DPREFIX="$work/stripped" \
    -DLIBDIR="$(realpath --relative-to="$root/usr" "$libdir")" \
    -DLIBRARY="$(basename "$libdir"/libquillet-utility.so.*.*)" -DOBJDUMP=objdump \
    -DGDB="$(command -v gdb)" -P tests/package/strip_debug_info.cmake
echo "--- the API reference, with no warning"
cmake --preset default >/dev/null
cmake --build --preset default --target docs
echo "packages: ok in $SECONDS s"
