#!/bin/bash
# Saves PNGs of Korvanta's windows on the demo installation into
# docs/screenshots/: the main window's two tabs and the options window.
# Runs under Xvfb in a Wine virtual desktop, whatever display you have.
#
# KORVANTA_BUILD_DIR=<dir> uses an existing build tree instead of building build/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KORVANTA_BUILD_DIR:-$root/build}")
demo=$build/demo
. "$root/cmake/wine-prefix.sh"
wine_environment "$demo/prefix" "$demo/home" "$demo/tmp"
shots=$demo/tmp/screenshots

# Inside Xvfb: the driver starts Korvanta, clicks through the tabs and the
# options button, and copies each window off the screen.
if [ "${1:-}" = --inside-xvfb ]; then
    cd "$demo/tools"
    wine explorer /desktop=korvanta,800x600 uidriver.exe screenshots \
        "$(winepath -w "$demo/Korvanta/korvanta.exe")" "$(winepath -w "$shots")" >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        [ -f "$shots/options.bmp" ] && break
        sleep 0.2
    done
    # The driver closes Korvanta itself; this ends whatever is left of the demo prefix.
    sleep 1
    wineserver -k
    wait
    exit 0
fi

"$root/scripts/run-demo.sh" --prepare
out=$root/docs/screenshots
rm -rf "$shots"
mkdir -p "$shots" "$out" "$demo/tools"
cp "$build/bin/uidriver.exe" "$demo/tools/uidriver.exe"
xvfb-run -a -s "-screen 0 800x600x24" "$0" --inside-xvfb

for name in main-settings main-game options; do
    if [ ! -f "$shots/$name.bmp" ]; then
        echo "No screenshot of $name was taken." >&2
        exit 1
    fi
    convert "$shots/$name.bmp" -strip "$out/$name.png"
    echo "$out/$name.png"
done
