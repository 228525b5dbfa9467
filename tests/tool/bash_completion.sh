#!/usr/bin/env bash
# Usage: bash_completion.sh QUILLET
# The completion the tool writes completes its commands and each command's options.
set -euo pipefail
eval "$("$1" --bash-completion)"
status=0
complete_line() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quillet
    if [ "${COMPREPLY[*]:-}" != "$expected" ]; then
        echo "'$*' completes to '${COMPREPLY[*]:-}', not '$expected'" >&2
        status=1
    fi
}
complete_line "layout level" quillet l
complete_line "filename format" quillet f
complete_line "check" quillet help ch
complete_line "--level --logger" quillet layout --l
complete_line "--mdc" quillet filename --md
complete_line "--kind" quillet check --k
complete_line "--help" quillet time --h
complete_line "" quillet layout x
exit $status
