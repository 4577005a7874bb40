#!/bin/bash
# Configures and builds into build/ with the mingw-w64 toolchain: every
# target, or only those named (scripts/build.sh korvanta).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)" ${1:+--target "$@"}
