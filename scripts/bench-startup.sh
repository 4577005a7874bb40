#!/bin/bash
# Start-up of korvanta.exe with a configured game folder (Korvanta.ini names
# it, so nothing is searched), timed by startup_bench until the main window
# shows. Given a second korvanta.exe (an older build), both run in turns on
# the same installation and the script prints each one's floor (fastest run)
# and median, and the ratio of the floors. MODS adds that many mods to the
# base game, each with the ini that describes it (Name and Description), so a
# start-up that read them would show it.
# Usage: scripts/bench-startup.sh BUILD_DIR [OTHER_KORVANTA_EXE] [ROUNDS] [MODS]
set -eu
other=${2:+$(realpath "$2")}
rounds=${3:-15}
mods=${4:-0}
source "$(dirname "$0")/bench-common.sh"

for ((i = 0; i < mods; i++)); do
    printf -v name 'Bench Mod %05d' "$i"
    mkdir -p "$work/game/Mods/$name"
    printf '[CONFIG]\r\nName = %s\r\nDescription = A mod of the start-up benchmark\r\n' "$name" \
        >"$work/game/Mods/$name/$name.ini"
done

declare -A exes
install_program "$work/new" "$bin/korvanta.exe"
exes[new]=$(winpath "$work/new/korvanta.exe")
kinds=(new)
if [ -n "$other" ]; then
    install_program "$work/old" "$other"
    exes[old]=$(winpath "$work/old/$(basename "$other")")
    kinds+=(old)
fi

declare -A times
for ((i = 0; i < rounds; i++)); do
    for kind in "${kinds[@]}"; do
        ms=$("${run[@]}" "$bin/startup_bench.exe" "${exes[$kind]}" 0 | sed -n 's/.*after \([0-9.]*\) ms.*/\1/p')
        times[$kind]+="$ms "
    done
done

stats() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {printf "%.1f %.1f", a[1], a[int((NR+1)/2)]}'; }
for kind in "${kinds[@]}"; do
    read -r floor median <<<"$(echo "${times[$kind]}" | stats)"
    printf '%s: floor %s ms, median %s ms over %d starts with %d added mods\n' \
        "$kind" "$floor" "$median" "$rounds" "$mods"
    eval "floor_$kind=$floor"
done
if [ -n "$other" ]; then
    awk -v n="$floor_new" -v o="$floor_old" 'BEGIN {printf "floor ratio new / old: %.3f (goal <= 1.05)\n", n / o}'
fi
