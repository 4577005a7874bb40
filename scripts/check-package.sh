#!/bin/bash
# Checks the release zip as a player meets it: unzipped alone into an empty
# folder, started from there under Wine on the demo installation, its main
# window seen (title, and the demo game's mods found through the registry),
# then closed with its cancel button, leaving the folder as it was unzipped.
# Before that, what makes it a release: it holds what the install rules say,
# korvanta.exe stays within the size budget, and it is the commit's own (no
# link time in the exe; every entry has the commit's time and fixed
# permissions, see scripts/package.sh).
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

# The demo prefix and game, and the build; the build's own korvanta.exe is not used here.
"$root/scripts/run-demo.sh" --prepare >/dev/null
rm -rf "$check"
mkdir -p "$check/Korvanta" "$check/expected" "$demo/tools"

# The files the install rules of cmake/Package.cmake name, in the order of their names.
cmake --install "$build" --prefix "$check/expected" >/dev/null
expected=$(cd "$check/expected" && find . -type f -printf '%P\n' | LC_ALL=C sort)
listed=$(unzip -Z1 "$zip")
[ "$listed" = "$expected" ] || fail "the zip holds, in this order: $(echo $listed); expected: $(echo $expected)"

# Every entry has the commit's time (a zip keeps even seconds) and fixed permissions.
epoch=$("$root/scripts/source-date-epoch.sh")
while read -r mode _ _ _ _ _ stamp entry; do
    [[ $stamp =~ ^([0-9]{4})([0-9]{2})([0-9]{2})\.([0-9]{2})([0-9]{2})([0-9]{2})$ ]] ||
        fail "$entry: no time in the zip's listing"
    r=("${BASH_REMATCH[@]}")
    seconds=$(date -u -d "${r[1]}-${r[2]}-${r[3]} ${r[4]}:${r[5]}:${r[6]}" +%s)
    ((seconds - epoch <= 1 && epoch - seconds <= 1)) ||
        fail "$entry: its time is $(date -u -d "@$seconds"), not the commit's, $(date -u -d "@$epoch")"
    want=-rw-r--r--
    [[ $entry == *.exe ]] && want=-rwxr-xr-x
    [ "$mode" = "$want" ] || fail "$entry: permissions $mode, not $want"
done < <(TZ=UTC0 zipinfo -T "$zip" | grep -E '^[-d][-rwxsStT]{9} ')

unzip -q "$zip" -d "$check/Korvanta"
cp "$build/bin/uidriver.exe" "$demo/tools/uidriver.exe"
exe=$check/Korvanta/korvanta.exe

# The size budget: the program is meant to be small; see tools/size for what weighs what.
budget=$((1024 * 1024))
size=$(stat -c %s "$exe")
echo "korvanta.exe: $size bytes ($((size / 1024)) KiB; budget $budget bytes). Largest sections:"
x86_64-w64-mingw32-objdump -h "$exe" | while read -r index section hex _; do
    [[ $index =~ ^[0-9]+$ ]] && echo "$((16#$hex)) $section"
done | sort -rn | head -5 | while read -r bytes section; do printf '  %-8s %8d bytes\n' "$section" "$bytes"; done
((size <= budget)) || fail "korvanta.exe is $size bytes, over the budget of $budget bytes (1 MiB)"

# The PE header's time stamp: zero (the linker's --no-insert-timestamp) or the commit's time.
header=$(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j $((header + 8)) -N 4 "$exe" | tr -d ' ')
[ "$stamp" = 0 ] || [ "$stamp" = "$epoch" ] ||
    fail "korvanta.exe's PE time stamp is $stamp ($(date -u -d "@$stamp")), neither 0 nor the commit's time"

for text in README.txt LICENSE.txt CHANGELOG.txt; do
    # Every line ends in CRLF, and the guide is plain ASCII for any Notepad.
    if LC_ALL=C grep -q $'[^\r]$\|^$' "$check/Korvanta/$text"; then fail "$text has a line without CRLF"; fi
    if LC_ALL=C grep -q '[^[:print:][:space:]]' "$check/Korvanta/$text"; then fail "$text is not plain ASCII"; fi
done
# No compiler runtime DLL (libstdc++, libgcc, libwinpthread) has to lie beside the exe.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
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
