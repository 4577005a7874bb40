#!/bin/bash
# Shows that the release zip is the same for the same commit: builds it twice
# with scripts/package.sh, each time in a fresh clone of HEAD in a folder of
# its own (of a different path, with no compiler cache), prints both
# checksums and compares the two zips byte for byte. Exits 1 if they differ.
# Takes two builds of korvanta.exe; uncommitted changes are not in the clones.
#
#   scripts/verify-reproducible.sh [WORK_FOLDER]   default: a new folder under
#                                                  /tmp, removed at the end
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
commit=$(git -C "$root" rev-parse HEAD)
[ -z "$(git -C "$root" status --porcelain)" ] ||
    echo "Note: $root has uncommitted changes; only the commit $commit is built." >&2
if [ $# -gt 0 ]; then
    work=$(realpath -m "$1")
    mkdir -p "$work"
else
    work=$(mktemp -d /tmp/korvanta-reproducible.XXXXXX)
    trap 'rm -rf "$work"' EXIT
fi
# Each build compiles every file itself.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

zips=()
for clone in "$work/first" "$work/second-clone"; do
    rm -rf "$clone"
    git clone -q --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "Building $commit in $clone"
    if ! "$clone/scripts/package.sh" >"$clone.log" 2>&1; then
        tail -n 30 "$clone.log" >&2
        echo "verify-reproducible: scripts/package.sh failed in $clone (log: $clone.log)" >&2
        exit 1
    fi
    zip=$(tail -n 1 "$clone.log")
    (cd "$(dirname "$zip")" && sha256sum -c --quiet "$(basename "$zip").sha256")
    zips+=("$zip")
done
sha256sum "${zips[@]}"
if cmp "${zips[@]}"; then
    echo "Reproducible: both builds of $commit gave the same $(basename "${zips[0]}"), byte for byte."
else
    echo "verify-reproducible: the two zips differ" >&2
    exit 1
fi
