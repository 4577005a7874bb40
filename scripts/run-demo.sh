#!/bin/bash
# Builds Korvanta and runs it on the demo installation (demo/game, with the
# stub game as Civilization4.exe, Warlords\Civ4Warlords.exe and Beyond the
# Sword\Civ4BeyondSword.exe) in a Wine prefix of its own under build/demo,
# whose registry names the demo folder as the game's install folder.
#
# With an X display the window opens for you. Without one Korvanta runs under
# Xvfb in a Wine virtual desktop; a screenshot is saved and its path printed.
#
#   scripts/run-demo.sh              build, set up, run
#   scripts/run-demo.sh --prepare    build and set up only (scripts/screenshots.sh uses this)
#
# KORVANTA_BUILD_DIR=<dir> uses an existing build tree instead of building build/.
# The game folder and the game's ini files are reset at every run; delete
# build/demo to start over completely.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVANTA_BUILD_DIR:-$root/build}
build=$(realpath -m "$build")
demo=$build/demo

. "$root/cmake/wine-prefix.sh"
# Wine's own files stay inside build/demo.
wine_environment "$demo/prefix" "$demo/home" "$demo/tmp"
installdir_key="Software\\Firaxis Games\\Sid Meier's Civilization 4"
desktop=korvanta,800x600

build_korvanta() {
    "$root/scripts/install-packages.sh"
    if [ -n "${KORVANTA_BUILD_DIR:-}" ]; then
        cmake --build "$build" -j2 --target korvanta stubgame uidriver
    else
        "$root/scripts/build.sh"
    fi
}

# Runs a command with an X server: the user's, or a virtual one.
with_x() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 800x600x24" "$@"
    fi
}

install_demo() {
    local bin=$build/bin
    # A fresh copy of the game, so that every run starts with the stock texts in force.
    rm -rf "$demo/game"
    cp -r "$root/demo/game" "$demo/game"
    cp "$bin/stubgame.exe" "$demo/game/Civilization4.exe"
    cp "$bin/stubgame.exe" "$demo/game/Warlords/Civ4Warlords.exe"
    cp "$bin/stubgame.exe" "$demo/game/Beyond the Sword/Civ4BeyondSword.exe"
    # Korvanta's own folder; its Korvanta.ini and profiles survive between runs.
    mkdir -p "$demo/Korvanta"
    cp "$bin/korvanta.exe" "$bin/KorvantaLanguages.ini" "$demo/Korvanta/"

    local user
    for user in "$WINEPREFIX"/drive_c/users/*; do
        [ "$(basename "$user")" = Public ] && continue
        for game in "Sid Meier's Civilization 4" Warlords "Beyond the Sword"; do
            mkdir -p "$user/Documents/My Games/$game"
            cp "$root/demo/CivilizationIV.ini" "$user/Documents/My Games/$game/CivilizationIV.ini"
        done
    done

    local gamedir
    gamedir=$(winepath -w "$demo/game")
    # The game is a 32-bit program: its key lives in the 32-bit view; the 64-bit one too.
    wine reg add "HKLM\\Software\\Wow6432Node\\Firaxis Games\\Sid Meier's Civilization 4" \
        /v INSTALLDIR /t REG_SZ /d "$gamedir" /f >/dev/null 2>&1
    wine reg add "HKLM\\$installdir_key" /v INSTALLDIR /t REG_SZ /d "$gamedir" /f >/dev/null 2>&1
}

prepare() {
    build_korvanta
    mkdir -p "$demo" "$HOME" "$TMPDIR"
    if [ ! -f "$WINEPREFIX/.korvanta-demo-ready" ]; then
        echo "Creating the demo's Wine prefix in $WINEPREFIX (once, about 20 s)"
        create_wine_prefix .korvanta-demo-ready display with_x
    fi
    install_demo
}

# Inside Xvfb: Korvanta in a virtual desktop (Wine draws the frames), a
# screenshot once its window shows, then the demo's Wine processes end.
headless_run() {
    local marker=$demo/tmp/korvanta-shown shot=$demo/korvanta-demo.png
    rm -f "$marker"
    mkdir -p "$demo/tools"
    cp "$build/bin/uidriver.exe" "$demo/tools/uidriver.exe"
    (cd "$demo/Korvanta" && wine explorer /desktop=$desktop korvanta.exe >/dev/null 2>&1) &
    (cd "$demo/tools" && wine explorer /desktop=$desktop uidriver.exe wait frmMain "$(winepath -w "$marker")") \
        >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        [ -f "$marker" ] && break
        sleep 0.2
    done
    local status=0
    if [ -f "$marker" ]; then
        import -window root "$shot"
        echo "Korvanta ran on the demo installation without a display."
        echo "Screenshot: $shot"
    else
        echo "Korvanta's window did not show within a minute." >&2
        status=1
    fi
    # Ends the demo prefix's processes only: Korvanta, the driver, the desktop.
    wineserver -k
    wait
    return $status
}

case "${1:-}" in
--prepare)
    prepare
    ;;
--headless-run)
    headless_run
    ;;
"")
    prepare
    if [ -n "${DISPLAY:-}" ]; then
        echo "Starting Korvanta on the demo installation ($demo/game)."
        echo "Press its start button: the stub game shows the command line it was given."
        cd "$demo/Korvanta"
        wine korvanta.exe
        # The stub game may still show its box; wait for the prefix to go quiet.
        wineserver -w
    else
        xvfb-run -a -s "-screen 0 800x600x24" "$0" --headless-run
    fi
    ;;
*)
    echo "usage: $0 [--prepare]" >&2
    exit 2
    ;;
esac
