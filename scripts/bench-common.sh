# Sourced by the start-up benchmarks, with the build folder as $1. Sets
# root, build, bin, run (a program under Wine in the build's prefix) and
# work, a folder in the build removed on exit, which holds "game": a copy of
# the demo game whose executables are the stub game, without Beyond the
# Sword (the controls the floor program has), named by gamedir as Windows
# sees it. winpath PATH gives a path as Windows sees it; install_program FOLDER EXE
# [LINE...] puts EXE (under its own name) and the language file into
# FOLDER, with a Korvanta.ini naming the game folder and the LINEs after it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "$1")
bin=$build/bin
run=("$root/cmake/wine-run.sh" "$build/wineprefix")
winpath() { WINEPREFIX=$build/wineprefix winepath -w "$1" 2>/dev/null; }

work=$(mktemp -d "$build/$(basename "$0" .sh).XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/demo/game" "$work/game"
cp "$bin/stubgame.exe" "$work/game/Civilization4.exe"
cp "$bin/stubgame.exe" "$work/game/Warlords/Civ4Warlords.exe"
rm -rf "$work/game/Beyond the Sword"
gamedir=$(winpath "$work/game")

install_program() { # FOLDER EXE [LINE...]
    local folder=$1 exe=$2
    shift 2
    mkdir -p "$folder"
    cp "$exe" "$folder/"
    cp "$bin/KorvantaLanguages.ini" "$folder/"
    printf '[General]\r\nCivDir=%s\r\n' "$gamedir" >"$folder/Korvanta.ini"
    [ $# -eq 0 ] || printf '%s\r\n' "$@" >>"$folder/Korvanta.ini"
}
