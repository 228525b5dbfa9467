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

if [ ! -f "$prefix/system.reg" ]; then
    # Tests start in parallel: the first one makes the prefix, the others wait until it is done.
    mkdir -p "$(dirname "$prefix")"
    if mkdir "$prefix.lock" 2>/dev/null; then
        "$loader" wineboot --init >/dev/null 2>&1 || true
        "$(dirname "$loader")/wineserver" -w 2>/dev/null || true
        rmdir "$prefix.lock"
    else
        while [ -d "$prefix.lock" ]; do sleep 1; done
    fi
fi

exec "$loader" "$@"
