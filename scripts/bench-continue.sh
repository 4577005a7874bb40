#!/bin/bash
# What finding Continue's save adds to start-up: korvanta.exe started in
# turns on the same installation with no saves and with 2,000 saves in
# Saves\single and 2,000 in Saves\single\auto, each timed by startup_bench
# twice in one start: until the main window is idle (its thread handles a
# message sent to it), which is start-up, and until Continue's label has its
# text (the listing runs on a thread of its own beside the window's making,
# and its result comes in with the window's messages). Prints each one's
# floor (fastest run) and median, the difference of the floors and their
# ratio. KORVANTA_EXE, when given, is timed instead of the build's own (an
# older build, to compare).
# Usage: scripts/bench-continue.sh BUILD_DIR [ROUNDS [KORVANTA_EXE]]
set -eu
rounds=${2:-15}
given=${3:+$(realpath "$3")}
source "$(dirname "$0")/bench-common.sh"
exe=${given:-$bin/korvanta.exe}

setup() { # KIND: the base game's settings file in a folder of its own
    mkdir -p "$work/$1/ini"
    install_program "$work/$1" "$exe" "VIni=$(winpath "$work/$1/ini")\\CivilizationIV.ini"
    [ "$(basename "$exe")" = korvanta.exe ] || mv "$work/$1/$(basename "$exe")" "$work/$1/korvanta.exe"
}
setup none
setup saves
mkdir -p "$work/saves/ini/Saves/single/auto"
(cd "$work/saves/ini/Saves/single" && seq -f 'Turn %04g.Civ4SavedGame' 1 2000 | xargs -d '\n' touch)
(cd "$work/saves/ini/Saves/single/auto" && seq -f 'AutoSave_Turn %04g.Civ4SavedGame' 1 2000 | xargs -d '\n' touch)

declare -A idle label
for ((i = 0; i < rounds; i++)); do
    for kind in none saves; do
        out=$("${run[@]}" "$bin/startup_bench.exe" "$(winpath "$work/$kind/korvanta.exe")" 0 lbContinue)
        idle[$kind]+="$(sed -n 's/.*idle after \([0-9.]*\) ms.*/\1/p' <<<"$out") "
        label[$kind]+="$(sed -n 's/.*has text after \([0-9.]*\) ms.*/\1/p' <<<"$out") "
    done
done

stats() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {printf "%.1f %.1f", a[1], a[int((NR+1)/2)]}'; }
for kind in none saves; do
    read -r idle_floor idle_median <<<"$(echo "${idle[$kind]}" | stats)"
    read -r label_floor label_median <<<"$(echo "${label[$kind]}" | stats)"
    printf '%s: window idle floor %s ms, median %s ms; Continue listed floor %s ms, median %s ms; over %d starts\n' \
        "$kind" "$idle_floor" "$idle_median" "$label_floor" "$label_median" "$rounds"
    eval "idle_$kind=$idle_floor label_$kind=$label_floor"
done
awk -v s="$idle_saves" -v n="$idle_none" \
    'BEGIN {printf "4,000 saves add %.1f ms to start-up, the window idle (goal < 20 ms); floor ratio saves / none: %.3f\n", s - n, s / n}'
awk -v s="$label_saves" -v n="$label_none" \
    'BEGIN {printf "and %.1f ms to Continue listed; floor ratio saves / none: %.3f\n", s - n, s / n}'
