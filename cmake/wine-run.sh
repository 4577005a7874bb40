#!/bin/bash
# Runs a Windows program under Wine, in a prefix that belongs to the build tree.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is created on first use with the null graphics driver, so windows
# work without an X display; concurrent first runs are serialised with flock.
set -u
prefix=$(realpath -m "$1")
shift
top=$(dirname "$prefix")
# shellcheck source=SCRIPTDIR/wine-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
wine_environment "$prefix" "$top/winehome" "$top/winetmp"
mkdir -p "$HOME" "$TMPDIR"

if [ ! -f "$prefix/.korvanta-ready" ]; then
    (
        flock 9
        [ -f "$prefix/.korvanta-ready" ] || create_wine_prefix .korvanta-ready headless 9>&-
    ) 9>"$top/.wineprefix.lock"
fi

# Wine's background processes inherit stderr and hold it open after the
# program ends; give them a file instead of ctest's pipe.
err=$(mktemp "$TMPDIR/stderr.XXXXXX")
started=$(date +%s%N)
wine "$@" 2>"$err"
rc=$?
cat "$err" >&2
rm -f "$err"
# A program that ends before it prints anything leaves only this to go on.
if [ "$rc" -ne 0 ]; then
    printf 'wine-run.sh: %s ended with exit code %d after %d ms\n' "$1" "$rc" \
        $((($(date +%s%N) - started) / 1000000)) >&2
fi
exit $rc
