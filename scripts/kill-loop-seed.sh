#!/bin/bash
# Kills korvanta.exe at random moments of a start that seeds a new saves
# folder, RUNS times (30 by default), and checks what each kill left: no
# folder, or one holding its CivilizationIV.ini, never a folder without it,
# into which the game would move My Games. Each run starts "korvanta.exe -p
# Seed", whose profile's saves folder is new, and kills the process
# (SIGKILL, as a crash or a power cut stops it). The runs take turns:
#   - told: the folder is new to Korvanta.ini, so the start stops at the
#     notice, waiting for an answer that never comes; the kill falls evenly
#     from 0 to 1.2 times the time the folder takes to appear, and runs
#     killed after it are killed at the notice, as a player may;
#   - silent: the folder is listed as told, so no notice waits; the kill
#     falls evenly from 0 to 1.2 times the time until Korvanta ends;
#   - seeding: silent too, killed 0 to 150 ms after the folder, or what is
#     built beside it, first shows: the moments a timed kill rarely meets
#     on a busy machine.
# Both spans are measured first, on unkilled starts. After the kill:
#   - what is on disk tells how far the start got (its phase);
#   - the stub game is started on the folder, as any later start of the game
#     would be, and My Games must still hold its settings file and saves (the
#     stub, like the game, moves them into a root without a settings file,
#     each one whose name the root does not hold yet);
#   - korvanta.exe -p Seed runs again, unkilled and silent, and must leave
#     the folder whole (its settings file and usual folders), nothing beside
#     it, and the game started.
# Prints each run and the totals; ends with 1 when any kill left a folder
# without its settings file, My Games lost a file, or a next start failed.
# KORVANTA_EXE, when given, runs instead of the build's own (an older build,
# to compare).
# Usage: scripts/kill-loop-seed.sh BUILD_DIR [RUNS [KORVANTA_EXE]]
set -eu
runs=${2:-30}
given=${3:+$(realpath "$3")}
source "$(dirname "$0")/bench-common.sh"
source "$root/cmake/wine-prefix.sh"
exe=${given:-$bin/korvanta.exe}

# The prefix must exist before its wine is started directly.
"${run[@]}" cmd /c exit 0
wine_environment "$build/wineprefix" "$build/winehome" "$build/winetmp"
fixed=()
if setarch -R true 2>/dev/null; then fixed=(setarch -R); fi
export KORVANTA_STUB_QUIET=1

docs=$work/docs
mygames="$docs/My Games/Sid Meier's Civilization 4"
# My Games: its settings file and 20 saves.
fill_my_games() {
    rm -rf "$mygames"
    mkdir -p "$mygames/Saves/single/auto"
    cp "$root/demo/CivilizationIV.ini" "$mygames/"
    (cd "$mygames/Saves/single" && seq -f 'Turn %03g.Civ4SavedGame' 1 20 | xargs -d '\n' touch)
}
fill_my_games
files_before=$(find "$mygames" -type f | wc -l)
KORVANTA_STUB_DOCUMENTS=$(winpath "$docs")
export KORVANTA_STUB_DOCUMENTS

roots=$work/roots
mkdir -p "$roots"
top=$roots/Fresh
folder=$top/Duel
wfolder="$(winpath "$roots")\\Fresh\\Duel"
vini="VIni=$(winpath "$mygames")\\CivilizationIV.ini"
install_program "$work/korvanta" "$exe" "$vini"
[ "$(basename "$exe")" = korvanta.exe ] || mv "$work/korvanta/$(basename "$exe")" "$work/korvanta/korvanta.exe"
printf '[Profiles]\r\nSeed=0\r\n[Seed]\r\nPathToSaves=1\r\nPathToSavess=%s\r\n' "$wfolder" \
    >"$work/korvanta/KorvantaProfiles.ini"
program=$(winpath "$work/korvanta/korvanta.exe")
record=$work/game/stubgame-commandline.txt
stub=$(winpath "$work/game/Civilization4.exe")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# told: the folder is new to Korvanta.ini; silent: it is listed as told.
configure() {
    printf '[General]\r\nCivDir=%s\r\n%s\r\n' "$gamedir" "$vini" >"$work/korvanta/Korvanta.ini"
    if [ "$1" = silent ]; then
        printf '[SeededFolders]\r\nFolder1=%s\r\n' "$wfolder" >>"$work/korvanta/Korvanta.ini"
    fi
}

# Starts Korvanta; gives its pid in $pid: the wine process is korvanta.exe itself.
start_korvanta() {
    (cd "$work/korvanta" && exec "${fixed[@]}" wine "$program" -p Seed >/dev/null 2>&1) &
    pid=$!
}

# Waits for the pid to end, at most 30 s; kills it then. False when it had to.
wait_end() {
    local waited=0
    while kill -0 "$1" 2>/dev/null; do
        if [ "$waited" -ge 3000 ]; then
            kill -KILL "$1" 2>/dev/null || true
            wait "$1" 2>/dev/null || true
            return 1
        fi
        sleep 0.01
        waited=$((waited + 1))
    done
    wait "$1" 2>/dev/null || true
    return 0
}

# The stub game, which Korvanta does not wait for, records its start here
# once it has read its settings; waits at most $1 hundredths of a second.
wait_record() {
    local waited=0
    while [ ! -s "$record" ] && [ "$waited" -lt "$1" ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
    [ -s "$record" ]
}

# Waits, at most 10 s, for the folder to appear.
wait_folder() {
    local waited=0
    while [ ! -d "$top" ] && [ "$waited" -lt 1000 ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
    [ -d "$top" ]
}

reset() {
    rm -rf "$top" "$top.korvanta-seed" "$record" "$work/game/stubgame-ini.txt"
}

# What is on disk: the folder, its settings file, what is built beside it.
state() {
    local s=""
    if [ -d "$top.korvanta-seed" ]; then
        if [ -f "$top.korvanta-seed/Duel/CivilizationIV.ini" ]; then s=built-with-file; else s=being-built; fi
    fi
    if [ -d "$top" ]; then
        if [ -f "$folder/CivilizationIV.ini" ]; then s=${s:+$s+}whole; else s=${s:+$s+}HALF-MADE; fi
    fi
    echo "${s:-nothing}"
}

whole() {
    [ -f "$folder/CivilizationIV.ini" ] || return 1
    for sub in Saves/single Saves/multi Saves/hotseat Saves/pbem Logs Screenshots; do
        [ -d "$folder/$sub" ] || return 1
    done
    [ ! -e "$top.korvanta-seed" ]
}

sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# The spans, the shortest of three unkilled starts after a first one that
# also starts Wine's own processes: until Korvanta ends (silent), until the
# folder appears (told).
least() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
configure silent
silent_least=""
for i in 0 1 2 3; do
    reset
    started=$(now_ms)
    start_korvanta
    wait_end "$pid" || { echo "an unkilled start did not end"; exit 1; }
    [ "$i" -eq 0 ] || silent_least=$(least "$silent_least" $(($(now_ms) - started)))
    wait_record 1000 || { echo "an unkilled start did not start the game"; exit 1; }
    whole || { echo "an unkilled start left $(state)"; exit 1; }
done
configure told
told_least=""
for i in 1 2 3; do
    reset
    started=$(now_ms)
    start_korvanta
    wait_folder || { echo "a told start made no folder"; exit 1; }
    told_least=$(least "$told_least" $(($(now_ms) - started)))
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
silent_span=$((silent_least * 6 / 5))
told_span=$((told_least * 6 / 5))
echo "kills drawn from 0 to $silent_span ms (silent: 1.2 x the time until Korvanta ends)" \
    "and to $told_span ms (told: 1.2 x the time until the folder appears)"

declare -A phases
half=0 absent=0 wholes=0 lost=0 unfinished=0
for i in $(seq 1 "$runs"); do
    reset
    case $((i % 3)) in
    1) mode=told span=$told_span ;;
    2) mode=silent span=$silent_span ;;
    0) mode=seeding span=150 ;;
    esac
    [ "$mode" = told ] && configure told || configure silent
    delay=$((RANDOM % (span + 1)))
    start_korvanta
    after=""
    if [ "$mode" = seeding ]; then
        waited=0
        while [ ! -e "$top" ] && [ ! -e "$top.korvanta-seed" ] && [ "$waited" -lt 10000 ] &&
            kill -0 "$pid" 2>/dev/null; do
            sleep 0.002
            waited=$((waited + 1))
        done
        after=" after the folder showed"
    fi
    sleep_ms "$delay"
    ended=""
    kill -KILL "$pid" 2>/dev/null || ended=" (had ended)"
    wait "$pid" 2>/dev/null || true
    left=$(state)
    phase="$mode: $left"
    # A game started before the kill reads its settings in its own time.
    if wait_record 150; then phase="$phase, game started"; fi
    phases[$phase]=$((${phases[$phase]:-0} + 1))
    case $left in
    *HALF-MADE*) half=$((half + 1)) ;;
    *whole*) wholes=$((wholes + 1)) ;;
    *) absent=$((absent + 1)) ;;
    esac

    # Any later start of the game on the folder.
    rm -f "$record"
    if [ -d "$top" ]; then
        # Through a batch file, so that the quotes reach the game's command line as written.
        printf '@"%s" /ALTROOT="%s"\r\n' "$stub" "$wfolder" >"$work/later.bat"
        (cd "$work" && exec "${fixed[@]}" wine cmd /c later.bat >/dev/null 2>&1) &
        wait_end $! || true
        wait_record 500 || true
    fi
    files=$(find "$mygames" -type f 2>/dev/null | wc -l)
    if [ "$files" -ne "$files_before" ]; then
        lost=$((lost + 1))
        fill_my_games
    fi

    # The next start completes or takes back what was left.
    rm -f "$record"
    configure silent
    start_korvanta
    if ! wait_end "$pid"; then
        unfinished=$((unfinished + 1))
        next="HUNG"
    elif whole && wait_record 1000; then
        next="whole"
    else
        unfinished=$((unfinished + 1))
        next="NOT WHOLE: $(state)"
    fi
    printf 'run %2d: killed at %4d ms%s%s, %s; My Games %d of %d files; next start: %s\n' \
        "$i" "$delay" "$after" "$ended" "$phase" "$files" "$files_before" "$next"
done

echo "$runs runs, by what the kill left:"
for phase in "${!phases[@]}"; do
    printf '  %-45s %d\n' "$phase" "${phases[$phase]}"
done | sort
printf 'folders absent %d, whole %d, half-made %d; My Games lost files in %d runs; next start not whole in %d\n' \
    "$absent" "$wholes" "$half" "$lost" "$unfinished"
[ "$half" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$unfinished" -eq 0 ]
