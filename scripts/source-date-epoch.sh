#!/bin/bash
# Prints the time the release takes for its files, in seconds since 1970:
# SOURCE_DATE_EPOCH when set, else the time of the checkout's last commit.
# Outside a git checkout it is a fixed time, 1980-01-01 00:00:00 UTC (the
# earliest a zip entry can hold), with a warning.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
elif git -C "$root" log -1 --format=%ct 2>/dev/null; then
    :
else
    echo "$(basename "$0"): $root is no git checkout; the release's files get 1980-01-01 as their time" >&2
    echo 315532800
fi
