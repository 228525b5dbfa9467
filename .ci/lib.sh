# Helpers shared by the CI stages.

# Builds and tests use every core unless told otherwise (CMake 3.25's ctest has no such
# default of its own).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# ensure_packages probe:package ...  installs each package whose probe (a command on PATH or
# an absolute file path) is missing, with one apt-get run for all of them.
ensure_packages() {
    local missing=() pair probe package
    for pair in "$@"; do
        probe=${pair%%:*}
        package=${pair#*:}
        if [[ $probe == /* ]]; then
            [ -e "$probe" ] && continue
        else
            command -v "$probe" >/dev/null 2>&1 && continue
        fi
        missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
}

# windows_package_tests preset: runs the preset's tests, then its package tests (label
# package: the ZIP made, unpacked and consumed) apart, with the time each part took.
windows_package_tests() {
    local preset=$1 started=$SECONDS
    ctest --preset "$preset" -LE package
    echo "=== ${preset} tests: $((SECONDS - started)) s"
    started=$SECONDS
    ctest --preset "$preset" -L package
    echo "=== ${preset} package tests: $((SECONDS - started)) s"
}
