#!/bin/sh
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# Runs a Windows program under Wine in the prefix PREFIX (a folder of the build tree), which is
# made on first use and reused afterwards, so that tests never touch the user's own Wine set-up.
set -eu

prefix=$1
shift
loader=${QUILLET_WINE_LOADER:-/usr/lib/wine/wine64}
WINEPREFIX=$prefix
WINEDEBUG=-all
# No Mono or Gecko installer dialogs while the prefix is made.
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

# Tests start in parallel: the first one makes the prefix, the others wait until it is done.
if [ ! -f "$prefix/system.reg" ] || [ -d "$prefix.lock" ]; then
    mkdir -p "$(dirname "$prefix")"
    if [ ! -f "$prefix/system.reg" ] && mkdir "$prefix.lock" 2>/dev/null; then
        "$loader" wineboot --init >/dev/null 2>&1 || true
        "$(dirname "$loader")/wineserver" -w 2>/dev/null || true
        rmdir "$prefix.lock"
    else
        # A lock left behind by a run that was killed is given up after five minutes.
        waited=0
        while [ -d "$prefix.lock" ] && [ $waited -lt 300 ]; do
            sleep 1
            waited=$((waited + 1))
        done
        rmdir "$prefix.lock" 2>/dev/null || true
    fi
fi

exec "$loader" "$@"
