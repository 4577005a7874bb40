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

# Wine 8 (without its preloader, as Debian ships it) now and then cannot start
# a process: address space randomisation has put something where the shared
# user data page must go. About one start in a thousand failed so, printing
# nothing under WINEDEBUG=-all. A fixed layout, where the system allows it,
# removes that for the program and every process it starts.
export WINEDEBUG=-all,err+virtual
fixed=()
if setarch -R true 2>/dev/null; then
    fixed=(setarch -R)
fi
# Wine's background processes inherit stderr and hold it open after the
# program ends; give them a file instead of ctest's pipe.
err=$(mktemp "$TMPDIR/stderr.XXXXXX")
started=$(date +%s%N)
for attempt in 1 2 3; do
    "${fixed[@]}" wine "$@" 2>"$err"
    rc=$?
    # The program never ran: start it again.
    if [ "$rc" -ne 0 ] && grep -q "failed to map the shared user data" "$err"; then
        printf 'wine-run.sh: Wine could not start %s (attempt %d)\n' "$1" "$attempt" >&2
        continue
    fi
    break
done
cat "$err" >&2
# A process that dies of an unhandled exception hands Wine's debugger over
# and still ends with exit code 0: a crash must not read as a pass.
if [ "$rc" -eq 0 ] && grep -q '^wine: Unhandled' "$err"; then
    printf 'wine-run.sh: a process of %s crashed (see "wine: Unhandled" above)\n' "$1" >&2
    rc=70
fi
rm -f "$err"
# A program that ends before it prints anything leaves only this to go on.
if [ "$rc" -ne 0 ]; then
    printf 'wine-run.sh: %s ended with exit code %d after %d ms\n' "$1" "$rc" \
        $((($(date +%s%N) - started) / 1000000)) >&2
fi
exit $rc
