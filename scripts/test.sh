#!/bin/bash
# Installs what is missing, builds, and runs every test under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest -j"$(nproc)" --output-on-failure
