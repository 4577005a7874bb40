#!/bin/bash
# Runs a Windows program under Wine, in a prefix that belongs to the build tree.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is created on first use with the null graphics driver, so windows
# work without an X display; concurrent first runs are serialised with flock.
set -u
prefix=$(realpath -m "$1")
shift
top=$(dirname "$prefix")
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$top/winehome"
export TMPDIR="$top/winetmp"
export WINEARCH=win64
mkdir -p "$HOME" "$TMPDIR"

create_prefix() {
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # The driver must be set before the prefix's wineserver first starts.
    printf '%s\n' 'WINE REGISTRY Version 2' '#arch=win64' '' \
        '[Software\\Wine\\Drivers]' '"Graphics"="null"' '' \
        '[Software\\Wine\\WineDbg]' '"ShowCrashDialog"=dword:00000000' '' >"$prefix/user.reg"
    wineboot --init >/dev/null 2>&1
    wineserver -w
    # Documents and its siblings are links into $HOME; make them real folders.
    for link in "$prefix"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
    # Debian's Wine does not look in its own font folder.
    if [ -d /usr/share/wine/fonts ]; then
        for f in /usr/share/wine/fonts/*; do
            ln -sf "$f" "$prefix/drive_c/windows/Fonts/$(basename "$f")"
        done
    fi
    touch "$prefix/.korvanta-ready"
}

if [ ! -f "$prefix/.korvanta-ready" ]; then
    (
        flock 9
        [ -f "$prefix/.korvanta-ready" ] || create_prefix 9>&-
    ) 9>"$top/.wineprefix.lock"
fi

# Wine's background processes inherit stderr and hold it open after the
# program ends; give them a file instead of ctest's pipe.
err=$(mktemp "$TMPDIR/stderr.XXXXXX")
wine "$@" 2>"$err"
rc=$?
cat "$err" >&2
rm -f "$err"
exit $rc
