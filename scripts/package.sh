#!/bin/bash
# Builds the release zip, out/korvanta-<version>-win64.zip, and its checksum
# beside it, out/korvanta-<version>-win64.zip.sha256 (sha256sum's format).
# The zip holds what the install rules of cmake/Package.cmake install. It is
# the same, byte for byte, for the same commit: the exe carries no link time;
# every entry has the commit's time (scripts/source-date-epoch.sh) and fixed
# permissions, and the entries come in the order of their names.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" korvanta
version=$(sed -n 's/^project(Korvanta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
epoch=$("$root/scripts/source-date-epoch.sh")
out=$root/out
name=korvanta-$version-win64.zip
zip=$out/$name

stage=$root/build/package-stage
rm -rf "$stage"
cmake --install "$root/build" --prefix "$stage" >/dev/null
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -type f -name '*.exe' -exec chmod 755 {} +
find "$stage" -exec touch -h -d "@$epoch" {} +
mkdir -p "$out"
rm -f "$zip" "$zip.sha256"
# -X: no extra fields (owner; access and change times, which no one can set).
# -D: no folder entries. zip stores the local time: in UTC it is the commit's
# whatever the machine's zone.
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | TZ=UTC0 zip -X -D -9 -q "$zip" -@)
(cd "$out" && sha256sum "$name" >"$name.sha256")
rm -rf "$stage"
echo "$zip"
