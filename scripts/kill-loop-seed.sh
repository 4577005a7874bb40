#!/bin/bash
# Kills korvanta.exe at random moments of a start that seeds a new saves
# folder, RUNS times (30 by default), and checks what each kill left: no
# folder, or one holding its CivilizationIV.ini, never a folder without it,
# into which the game would move My Games. Each run starts "korvanta.exe -p
# Seed" (the profile's saves folder is new: Korvanta builds it, writes its
# settings file and starts the stub game) and kills the process (SIGKILL, as
# a crash or a power cut would stop it) after a delay drawn evenly from 0 to
# 1.2 times an unkilled start's duration, measured first. After the kill:
#   - what is on disk tells how far the start got (its phase);
#   - the stub game is started on the folder, as any later start of the game
#     would be, and My Games must still hold all its saves;
#   - korvanta.exe -p Seed runs again unkilled, and must leave the folder
#     whole (its settings file and usual folders) and nothing beside it.
# The folder is listed as told in Korvanta.ini, so that no notice waits for
# an answer. Prints each run and the totals; ends with 1 when any kill left
# a folder without its settings file or My Games lost a save. KORVANTA_EXE,
# when given, runs instead of the build's own (an older build, to compare).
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
mkdir -p "$mygames/Saves/single/auto"
cp "$root/demo/CivilizationIV.ini" "$mygames/"
(cd "$mygames/Saves/single" && seq -f 'Turn %03g.Civ4SavedGame' 1 20 | xargs -d '\n' touch)
saves_before=$(find "$mygames/Saves" -type f | wc -l)
export KORVANTA_STUB_DOCUMENTS=$(winpath "$docs")

roots=$work/roots
mkdir -p "$roots"
folder=$roots/Fresh/Duel
wfolder="$(winpath "$roots")\\Fresh\\Duel"
install_program "$work/korvanta" "$exe" "VIni=$(winpath "$mygames")\\CivilizationIV.ini" \
    "[SeededFolders]" "Folder1=$wfolder"
[ "$(basename "$exe")" = korvanta.exe ] || mv "$work/korvanta/$(basename "$exe")" "$work/korvanta/korvanta.exe"
printf '[Profiles]\r\nSeed=0\r\n[Seed]\r\nPathToSaves=1\r\nPathToSavess=%s\r\n' "$wfolder" \
    >"$work/korvanta/KorvantaProfiles.ini"
program=$(winpath "$work/korvanta/korvanta.exe")
record=$work/game/stubgame-commandline.txt
stub=$(winpath "$work/game/Civilization4.exe")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts Korvanta; gives its pid in $pid. The wine process is korvanta.exe itself.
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

# The stub game records its start here once it has read its settings.
wait_record() {
    local waited=0
    while [ ! -s "$record" ] && [ "$waited" -lt 1000 ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
}

reset() {
    rm -rf "$roots/Fresh" "$roots"/Fresh.korvanta-seed "$record" "$work/game/stubgame-ini.txt"
}

# What is on disk: the folder, its settings file, what is built beside it.
state() {
    local s=""
    if [ -d "$roots/Fresh.korvanta-seed" ]; then
        if [ -f "$roots/Fresh.korvanta-seed/Duel/CivilizationIV.ini" ]; then s=built-with-file; else s=being-built; fi
    fi
    if [ -d "$roots/Fresh" ]; then
        if [ -f "$folder/CivilizationIV.ini" ]; then
            s=${s:+$s+}whole
        else
            s=${s:+$s+}HALF-MADE
        fi
    fi
    echo "${s:-nothing}"
}

whole() {
    [ -f "$folder/CivilizationIV.ini" ] || return 1
    for sub in Saves/single Saves/multi Saves/hotseat Saves/pbem Logs Screenshots; do
        [ -d "$folder/$sub" ] || return 1
    done
    [ ! -e "$roots/Fresh.korvanta-seed" ]
}

# An unkilled start's duration, from three starts.
total=0
for i in 1 2 3; do
    reset
    started=$(now_ms)
    start_korvanta
    wait_end "$pid" || { echo "an unkilled start did not end"; exit 1; }
    total=$((total + $(now_ms) - started))
    whole || { echo "an unkilled start left $(state)"; exit 1; }
done
span=$((total / 3))
echo "an unkilled start takes $span ms; kills drawn from 0 to $((span * 6 / 5)) ms"

declare -A phases
half=0 absent=0 wholes=0 lost=0 unfinished=0 hung=0
for i in $(seq 1 "$runs"); do
    reset
    delay=$((RANDOM % (span * 6 / 5 + 1)))
    start_korvanta
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        ended=""
    else
        ended=" (had ended)"
    fi
    wait "$pid" 2>/dev/null || true
    # A game started before the kill reads its settings in its own time.
    sleep 0.3
    left=$(state)
    phase=$left
    [ ! -s "$record" ] || phase="$left, game started"
    phases[$phase]=$((${phases[$phase]:-0} + 1))
    case $left in
    *HALF-MADE*) half=$((half + 1)) ;;
    *whole*) wholes=$((wholes + 1)) ;;
    *) absent=$((absent + 1)) ;;
    esac

    # Any later start of the game on the folder.
    rm -f "$record"
    if [ -d "$roots/Fresh" ]; then
        (exec "${fixed[@]}" wine "$stub" "/ALTROOT=$wfolder" >/dev/null 2>&1) &
        wait_end $! || true
        wait_record
    fi
    saves=$(find "$mygames/Saves" -type f 2>/dev/null | wc -l)
    if [ "$saves" -ne "$saves_before" ]; then
        lost=$((lost + 1))
        # Put My Games back for the next run.
        mkdir -p "$mygames/Saves/single/auto"
        find "$folder/Saves" -type f -exec mv -t "$mygames/Saves/single" {} + 2>/dev/null || true
        [ -f "$mygames/CivilizationIV.ini" ] || cp "$root/demo/CivilizationIV.ini" "$mygames/"
    fi

    # The next start completes or takes back what was left.
    rm -f "$record"
    start_korvanta
    if ! wait_end "$pid"; then
        hung=$((hung + 1))
        next="hung"
    elif whole; then
        next="whole"
    else
        unfinished=$((unfinished + 1))
        next="NOT WHOLE: $(state)"
    fi
    printf 'run %2d: killed at %4d ms%s: %s; My Games %d of %d saves; next start: %s\n' \
        "$i" "$delay" "$ended" "$phase" "$saves" "$saves_before" "$next"
done

echo "$runs runs, by what the kill left:"
for phase in "${!phases[@]}"; do
    printf '  %-40s %d\n' "$phase" "${phases[$phase]}"
done
printf 'folders absent %d, whole %d, half-made %d; My Games lost saves in %d runs; next start left %d not whole, %d hung\n' \
    "$absent" "$wholes" "$half" "$lost" "$unfinished" "$hung"
[ "$half" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$unfinished" -eq 0 ] && [ "$hung" -eq 0 ]
