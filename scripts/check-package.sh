#!/bin/bash
# Checks the release zip as a player meets it: unzipped alone into an empty
# folder, started from there under Wine on the demo installation, its main
# window seen (title, and the demo game's mods found through the registry),
# then closed with its cancel button, leaving the folder as it was unzipped.
#
#   scripts/check-package.sh [ZIP]    default: the zip scripts/package.sh made
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KORVANTA_BUILD_DIR:-$root/build}")
demo=$build/demo
version=$(sed -n 's/^project(Korvanta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$(realpath -m -- "${1:-$root/out/korvanta-$version-win64.zip}")
check=$demo/package-check
. "$root/cmake/wine-prefix.sh"
wine_environment "$demo/prefix" "$demo/home" "$demo/tmp"

fail() {
    echo "check-package: $*" >&2
    exit 1
}

# Inside Xvfb: Korvanta from the unzipped folder and the driver, each in the
# same Wine virtual desktop; then whatever is left of the demo prefix ends.
if [ "${1:-}" = --inside-xvfb ]; then
    (cd "$check/Korvanta" &&
        wine explorer /desktop=check,800x600 "$(winepath -w "$check/Korvanta/korvanta.exe")" >/dev/null 2>&1) &
    (cd "$demo/tools" && wine explorer /desktop=check,800x600 uidriver.exe check-main \
        "$(winepath -w "$check/report.txt")" >/dev/null 2>&1) &
    for _ in $(seq 1 450); do
        [ -f "$check/report.txt" ] && break
        sleep 0.2
    done
    sleep 1
    wineserver -k
    wait
    exit 0
fi

[ -f "$zip" ] || fail "no package at $zip (run scripts/package.sh first)"
expected=$'CHANGELOG.txt\nKorvantaLanguages.ini\nLICENSE.txt\nREADME.txt\nkorvanta.exe'
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the zip holds: $listed"

# The demo prefix and game; the build's own korvanta.exe is not used here.
"$root/scripts/run-demo.sh" --prepare >/dev/null
rm -rf "$check"
mkdir -p "$check/Korvanta" "$demo/tools"
unzip -q "$zip" -d "$check/Korvanta"
cp "$build/bin/uidriver.exe" "$demo/tools/uidriver.exe"

for text in README.txt LICENSE.txt CHANGELOG.txt; do
    # Every line ends in CRLF, and the guide is plain ASCII for any Notepad.
    if LC_ALL=C grep -q $'[^\r]$\|^$' "$check/Korvanta/$text"; then fail "$text has a line without CRLF"; fi
    if LC_ALL=C grep -q '[^[:print:][:space:]]' "$check/Korvanta/$text"; then fail "$text is not plain ASCII"; fi
done
# No compiler runtime DLL (libstdc++, libgcc, libwinpthread) has to lie beside the exe.
imports=$(x86_64-w64-mingw32-objdump -p "$check/Korvanta/korvanta.exe" | sed -n 's/^\s*DLL Name: //p')
others=$(grep -iE '^lib' <<<"$imports" || true)
[ -z "$others" ] || fail "korvanta.exe needs DLLs that Windows does not have: $others"
(cd "$check/Korvanta" && find . -type f | LC_ALL=C sort) >"$check/files-before.txt"

xvfb-run -a -s "-screen 0 800x600x24" "$0" --inside-xvfb
[ -f "$check/report.txt" ] || fail "the main window of the unzipped korvanta.exe did not show and close"
report=$(tr -d '\r' <"$check/report.txt")
echo "$report" | sed 's/^/  /'
grep -qx "title=Korvanta v\.$version" <<<"$report" || fail "unexpected title"
grep -q '^mods=\[No mod\]|Blue Marble|' <<<"$report" || fail "the demo game's mods are not listed"
grep -qx 'closed=yes' <<<"$report" || fail "the window did not close"
(cd "$check/Korvanta" && find . -type f | LC_ALL=C sort) | diff -u "$check/files-before.txt" - ||
    fail "Korvanta changed its folder"
echo "The package runs alone: $(basename "$zip") unzipped into an empty folder, main window shown and closed."
