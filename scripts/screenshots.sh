#!/bin/bash
# Saves PNGs of Korvanta's windows into docs/screenshots/, as a player's
# machine shows them: the demo game in C:\Games\Sid Meier's Civilization 4,
# Korvanta in C:\Games\Korvanta and the game's ini files in the Documents of
# a Wine user named "player", all inside a Wine prefix of its own
# (build/screenshots), so that no folder of the machine that builds appears.
#
#   main-settings.png, main-game.png, main-modding.png, options.png   English, 96 dpi
#   main-russian.png                                                  Russian interface
#   main-150.png, main-modding-150.png, options-150.png               150 % scaling (144 dpi)
#   bottom-nosave-{russian,german}{,-150}.png    Continue's row with no saved game
#   bottom-long-german.png                       Continue's row with a long save name
#
# Runs under Xvfb in a Wine virtual desktop, whatever display you have.
# KORVANTA_BUILD_DIR=<dir> uses an existing build tree instead of building build/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KORVANTA_BUILD_DIR:-$root/build}")
work=$build/screenshots
. "$root/cmake/wine-prefix.sh"
wine_environment "$work/prefix" "$work/home" "$work/tmp"
# Wine names the prefix's user after USER: a player's name, not the builder's.
export USER=player LOGNAME=player
shots=$work/tmp/shots
drive=$WINEPREFIX/drive_c
game_key="Software\\Firaxis Games\\Sid Meier's Civilization 4"
desktop=korvanta,1024x768

# Inside Xvfb: the driver starts Korvanta, clicks through the tabs and the
# options button, and copies each window off the screen into FOLDER.
if [ "${1:-}" = --inside-xvfb ]; then
    folder=$2
    cd "$work/tools"
    wine explorer /desktop=$desktop uidriver.exe screenshots 'C:\Games\Korvanta\korvanta.exe' \
        "$(winepath -w "$folder")" >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        [ -f "$folder/options.bmp" ] && break
        sleep 0.2
    done
    # The driver closes Korvanta itself; this ends whatever is left of the prefix.
    sleep 1
    wineserver -k
    wait
    exit 0
fi

"$root/scripts/install-packages.sh"
if [ -n "${KORVANTA_BUILD_DIR:-}" ]; then
    cmake --build "$build" -j2 --target korvanta stubgame uidriver
else
    "$root/scripts/build.sh"
fi
bin=$build/bin

mkdir -p "$work" "$HOME" "$TMPDIR"
if [ ! -f "$WINEPREFIX/.korvanta-shots-ready" ]; then
    echo "Creating the screenshots' Wine prefix in $WINEPREFIX (once, about 20 s)"
    create_wine_prefix .korvanta-shots-ready display xvfb-run -a
fi

# The game and Korvanta where a player keeps them, fresh at every run.
gamedir="$drive/Games/Sid Meier's Civilization 4"
rm -rf "$drive/Games"
mkdir -p "$drive/Games/Korvanta"
cp -r "$root/demo/game" "$gamedir"
cp "$bin/stubgame.exe" "$gamedir/Civilization4.exe"
cp "$bin/stubgame.exe" "$gamedir/Warlords/Civ4Warlords.exe"
cp "$bin/stubgame.exe" "$gamedir/Beyond the Sword/Civ4BeyondSword.exe"
cp "$bin/korvanta.exe" "$bin/KorvantaLanguages.ini" "$drive/Games/Korvanta/"
mkdir -p "$work/tools"
cp "$bin/uidriver.exe" "$work/tools/uidriver.exe"
documents="$drive/users/$USER/Documents"
[ -d "$documents" ] || { echo "The prefix has no user $USER; delete $work and run again." >&2; exit 1; }
for g in "Sid Meier's Civilization 4" Warlords "Beyond the Sword"; do
    mkdir -p "$documents/My Games/$g"
    cp "$root/demo/CivilizationIV.ini" "$documents/My Games/$g/CivilizationIV.ini"
done
# Saves of the base game, so that Continue names the newest: the demo's two,
# none, or one with a long name.
saves="$documents/My Games/Sid Meier's Civilization 4/Saves/single"
put_saves() {
    rm -rf "$saves"
    mkdir -p "$saves/auto"
    case $1 in
    demo)
        touch -d '2026-11-02 20:40' "$saves/Napoleon AD-1805.Civ4SavedGame"
        touch -d '2026-11-03 21:15' "$saves/auto/AutoSave_AD-1812.Civ4SavedGame"
        ;;
    long) touch -d '2026-11-03 21:15' "$saves/Hatshepsut of Egypt, Emperor difficulty - AD-1744 Turn 312.Civ4SavedGame" ;;
    none) ;;
    esac
}
put_saves demo
for view in "HKLM\\Software\\Wow6432Node\\Firaxis Games\\Sid Meier's Civilization 4" "HKLM\\$game_key"; do
    wine reg add "$view" /v INSTALLDIR /t REG_SZ /d "C:\\Games\\Sid Meier's Civilization 4" /f >/dev/null 2>&1
done

# shoot NAME DPI LANGUAGE: one run of the driver, its BMPs into $shots/NAME.
shoot() {
    local name=$1 dpi=$2 language=$3
    # Wine reads the scaling at start-up; the prefix's processes are all ended between runs.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    printf '\xef\xbb\xbf[General]\r\nLanguage=%s\r\n' "$language" >"$drive/Games/Korvanta/Korvanta.ini"
    mkdir -p "$shots/$name"
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-xvfb "$shots/$name"
    [ -f "$shots/$name/options.bmp" ] || { echo "The $name screenshots were not taken." >&2; exit 1; }
}

rm -rf "$shots"
shoot english 96 English
shoot russian 96 Русский
shoot scaled 144 English
put_saves none
shoot nosave-russian 96 Русский
shoot nosave-german 96 Deutsch
shoot nosave-russian-150 144 Русский
shoot nosave-german-150 144 Deutsch
put_saves long
shoot long-german 96 Deutsch
put_saves demo
rm -f "$drive/Games/Korvanta/Korvanta.ini"

out=$root/docs/screenshots
mkdir -p "$out"
save() {
    convert "$shots/$1" -strip "$out/$2.png"
    echo "$out/$2.png"
}
save english/main-settings.bmp main-settings
save english/main-game.bmp main-game
save english/main-modding.bmp main-modding
save english/options.bmp options
save russian/main-settings.bmp main-russian
save scaled/main-settings.bmp main-150
save scaled/main-modding.bmp main-modding-150
save scaled/options.bmp options-150
# The window's bottom row alone: the last 36 pixels at 96 dpi, scaled.
bottom() {
    local rows=$(($3 * 36 / 96))
    convert "$shots/$1/main-settings.bmp" -gravity South -crop "0x$rows+0+0" +repage -strip "$out/$2.png"
    echo "$out/$2.png"
}
bottom nosave-russian bottom-nosave-russian 96
bottom nosave-german bottom-nosave-german 96
bottom nosave-russian-150 bottom-nosave-russian-150 144
bottom nosave-german-150 bottom-nosave-german-150 144
bottom long-german bottom-long-german 96
