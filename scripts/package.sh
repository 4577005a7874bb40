#!/bin/bash
# Builds the release zip with CPack: out/korvanta-<version>-win64.zip, holding
# korvanta.exe, KorvantaLanguages.ini, README.txt, CHANGELOG.txt and LICENSE.txt.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh"
out=$root/out
mkdir -p "$out"
(cd "$root/build" && cpack -G ZIP -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^project(Korvanta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$out/korvanta-$version-win64.zip
[ -f "$zip" ] || { echo "CPack made no $zip" >&2; exit 1; }
echo "$zip"
