# shellcheck shell=bash
# Sourced by cmake/wine-run.sh (the tests' prefixes) and by the demo scripts:
# Wine's settings for a prefix that keeps all of Wine's files in the build
# tree, and the creation of such a prefix.

# wine_environment PREFIX HOME TMPDIR
wine_environment() {
    export WINEPREFIX=$1
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME=$2
    export TMPDIR=$3
}

# create_wine_prefix MARKER headless
# create_wine_prefix MARKER display [COMMAND...]
# Creates $WINEPREFIX afresh and then the file MARKER in it. A headless prefix
# has the null graphics driver, so windows work without an X display, and no
# crash dialog; a display prefix keeps Wine's driver, and wineboot runs under
# COMMAND (one that provides an X server).
create_wine_prefix() {
    local marker=$1 mode=$2 link f
    shift 2
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    if [ "$mode" = headless ]; then
        # The driver must be set before the prefix's wineserver first starts.
        printf '%s\n' 'WINE REGISTRY Version 2' '#arch=win64' '' \
            '[Software\\Wine\\Drivers]' '"Graphics"="null"' '' \
            '[Software\\Wine\\WineDbg]' '"ShowCrashDialog"=dword:00000000' '' >"$WINEPREFIX/user.reg"
    fi
    "$@" wineboot --init >/dev/null 2>&1
    wineserver -w
    # Documents and its siblings are links into $HOME; make them real folders.
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
    # Debian's Wine does not look in its own font folder (Tahoma, Marlett).
    if [ -d /usr/share/wine/fonts ]; then
        for f in /usr/share/wine/fonts/*; do
            ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/$(basename "$f")"
        done
    fi
    touch "$WINEPREFIX/$marker"
}
