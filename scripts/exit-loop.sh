#!/bin/bash
# Korvanta's exit after the options were used: RUNS times (200 by default),
# uidriver starts korvanta.exe on a copy of the demo game (every edition,
# the base game's settings file beside a few saves), opens the options,
# saves the next interface language in turn, closes the main window with
# its close box and waits for the process to end. Prints each run that
# crashed (an exit code other than 0) or outlived its window by more than
# 2 s, how many did, and how many crashes Wine reported. KORVANTA_EXE, when
# given, runs instead of the build's own (an older build, to compare).
# Wine's crash reports go to exit-loop.log in the build folder. The runs use
# a prefix of their own (exitloop-prefix there): Save writes the save-game
# association, which the tests' prefix must keep as the tests expect it.
# Usage: scripts/exit-loop.sh BUILD_DIR [RUNS [KORVANTA_EXE]]
set -eu
runs=${2:-200}
given=${3:+$(realpath "$3")}
source "$(dirname "$0")/bench-common.sh"
exe=${given:-$bin/korvanta.exe}
run=("$root/cmake/wine-run.sh" "$build/exitloop-prefix")
winpath() { WINEPREFIX=$build/exitloop-prefix winepath -w "$1" 2>/dev/null; }

cp -r "$root/demo/game/Beyond the Sword" "$work/game/"
cp "$bin/stubgame.exe" "$work/game/Beyond the Sword/Civ4BeyondSword.exe"
mkdir -p "$work/ini/Saves/single/auto"
cp "$root/demo/CivilizationIV.ini" "$work/ini/"
(cd "$work/ini/Saves/single" && seq -f 'Turn %03g.Civ4SavedGame' 1 50 | xargs -d '\n' touch)
install_program "$work/korvanta" "$exe" "VIni=$(winpath "$work/ini")\\CivilizationIV.ini"
[ "$(basename "$exe")" = korvanta.exe ] || mv "$work/korvanta/$(basename "$exe")" "$work/korvanta/korvanta.exe"

# Wine tells of a crash on the standard error of the program, which
# korvanta.exe shares with the driver; its debugger's dump follows on the
# standard output.
log=$build/exit-loop.log
set +e
"${run[@]}" "$bin/uidriver.exe" exit-loop "$(winpath "$work/korvanta/korvanta.exe")" "$runs" >"$log" 2>&1
status=$?
set -e
grep -E '^(run [0-9]+:|[0-9]+ runs:|uidriver:)' "$log" || true
crashes=$(grep -c '^wine: Unhandled' "$log" || true)
printf 'Wine reported %d crashes (dumps in %s)\n' "$crashes" "$log"
[ "$status" -eq 0 ] && [ "$crashes" -eq 0 ]
