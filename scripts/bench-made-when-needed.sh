#!/bin/bash
# Start-up figures in one run, the programs taking turns on one installation:
#  1. process start to the main window idle: korvanta.exe against the floor
#     (tools/floor: both forms' controls and no logic), the floor of what is
#     seen (floor_seen: only the controls the window shows at start, no
#     logic) and, if given, an older korvanta.exe;
#  2. "-p NAME" from process start to the game's process start, korvanta.exe
#     against the older build.
# Usage: scripts/bench-made-when-needed.sh BUILD_DIR [OLD_KORVANTA_EXE] [ROUNDS]
set -eu
old=${2:+$(realpath "$2")}
rounds=${3:-21}
source "$(dirname "$0")/bench-common.sh"

mkdir -p "$work/docs"
docs=$(winpath "$work/docs")
setup() { # FOLDER EXE: the settings files of both editions and a Warlords profile
    install_program "$1" "$2" "VIni=$docs\\v.ini" "WIni=$docs\\w.ini"
    printf '[Profiles]\r\nDuel=0\r\n[Duel]\r\nLanguage=0\r\nResolution=3\r\nFullScreen=1\r\nMap=Hub\r\nWorldSize=1\r\nWarlords=1\r\n' \
        >"$1/KorvantaProfiles.ini"
}
setup "$work/new" "$bin/korvanta.exe"
setup "$work/floor" "$bin/floor.exe"
cp "$bin/floor_seen.exe" "$work/floor/"
idle=("$(winpath "$work/new/korvanta.exe")" "$(winpath "$work/floor/floor.exe")"
      "$(winpath "$work/floor/floor_seen.exe")")
if [ -n "$old" ]; then
    setup "$work/old" "$old"
    oldexe=$(winpath "$work/old/$(basename "$old")")
    idle+=("$oldexe")
fi

echo "Main window idle, $rounds rounds in turns (first named / each other):"
"${run[@]}" "$bin/startup_compare.exe" idle "$rounds" "${idle[@]}"
if [ -n "$old" ]; then
    echo "-p Duel to the game's process start, $rounds rounds in turns:"
    "${run[@]}" "$bin/startup_compare.exe" profile "$rounds" Duel \
        "$(winpath "$work/game/Warlords/Civ4Warlords.exe")" "${idle[0]}" "$oldexe"
fi
