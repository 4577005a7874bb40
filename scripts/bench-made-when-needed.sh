#!/bin/bash
# Start-up figures in one run, the programs taking turns on one installation:
#  1. process start to the main window idle: korvanta.exe against the floor
#     (tools/floor: both forms' controls and no logic) and, if given, an
#     older korvanta.exe;
#  2. "-p NAME" from process start to the game's process start, korvanta.exe
#     against the older build.
# Usage: scripts/bench-made-when-needed.sh BUILD_DIR [OLD_KORVANTA_EXE] [ROUNDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
old=${2:+$(realpath "$2")}
rounds=${3:-21}
bin=$build/bin
run=("$root/cmake/wine-run.sh" "$build/wineprefix")
winpath() { WINEPREFIX=$build/wineprefix winepath -w "$1" 2>/dev/null; }

work=$(mktemp -d "$build/bench-needed.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/demo/game" "$work/game"
cp "$bin/stubgame.exe" "$work/game/Civilization4.exe"
cp "$bin/stubgame.exe" "$work/game/Warlords/Civ4Warlords.exe"
rm -rf "$work/game/Beyond the Sword" # the controls the floor has
gamedir=$(winpath "$work/game")
mkdir -p "$work/docs"
docs=$(winpath "$work/docs")

setup() { # FOLDER EXE
    mkdir -p "$1"
    cp "$2" "$1/$(basename "$2")"
    cp "$bin/KorvantaLanguages.ini" "$1/"
    printf '[General]\r\nCivDir=%s\r\nVIni=%s\\v.ini\r\nWIni=%s\\w.ini\r\n' "$gamedir" "$docs" "$docs" >"$1/Korvanta.ini"
    printf '[Profiles]\r\nDuel=0\r\n[Duel]\r\nLanguage=0\r\nResolution=3\r\nFullScreen=1\r\nMap=Hub\r\nWorldSize=1\r\nWarlords=1\r\n' \
        >"$1/KorvantaProfiles.ini"
}
setup "$work/new" "$bin/korvanta.exe"
setup "$work/floor" "$bin/floor.exe"
idle=("$(winpath "$work/new/korvanta.exe")" "$(winpath "$work/floor/floor.exe")")
if [ -n "$old" ]; then
    setup "$work/old" "$old"
    idle+=("$(winpath "$work/old/$(basename "$old")")")
fi

echo "Main window idle, $rounds rounds in turns (first named / each other):"
"${run[@]}" "$bin/startup_compare.exe" idle "$rounds" "${idle[@]}"
if [ -n "$old" ]; then
    echo "-p Duel to the game's process start, $rounds rounds in turns:"
    "${run[@]}" "$bin/startup_compare.exe" profile "$rounds" Duel "${idle[0]}" "${idle[2]}"
fi
