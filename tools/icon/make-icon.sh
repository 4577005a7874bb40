#!/bin/bash
# Draws the application icon with ImageMagick and writes src/app/korvanta.ico.
# Run it again after changing the drawing; the result is committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../src/app/korvanta.ico"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A blue tile with a gold ring and a gold K, drawn once at 512 px.
convert -size 512x512 xc:none \
    \( -size 448x448 gradient:'#3f7fd0-#10305e' \) -geometry +32+32 -composite \
    \( -size 512x512 xc:black -fill white -draw 'roundrectangle 32,32 479,479 84,84' \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke '#0b2246' -strokewidth 10 -draw 'roundrectangle 36,36 475,475 80,80' \
    -stroke '#f2c14e' -strokewidth 30 -draw 'circle 256,256 256,86' \
    -stroke none -fill '#f7d774' \
    -draw 'polygon 176,146 228,146 228,366 176,366' \
    -draw 'polygon 226,232 300,146 364,146 284,254 364,366 300,366 226,280' \
    "$work/icon-512.png"

sizes=(16 20 24 32 40 48 64 256)
pngs=()
for s in "${sizes[@]}"; do
    convert "$work/icon-512.png" -filter Lanczos -resize "${s}x${s}" -unsharp 0x0.6 "$work/icon-$s.png"
    pngs+=("$work/icon-$s.png")
done
convert "${pngs[@]}" -depth 8 "$out"
echo "wrote $out"
