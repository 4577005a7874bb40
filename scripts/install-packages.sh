#!/bin/bash
# Installs the Debian packages the build, the tests and the demo need, if missing.
set -eu
packages=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine fonts-wine libgtest-dev
          xvfb xauth imagemagick unzip zip git)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
