#!/usr/bin/env bash
# Draws the three programs' icons (16, 32 and 48 pixels) with ImageMagick and
# writes them beside this script. Run by hand when a design changes; the .ico
# files are committed.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert  # the real ImageMagick, not a stand-in earlier on PATH

draw() {  # draw NAME BACKGROUND-DRAW FOREGROUND-DRAW
  local name=$1 bg=$2 fg=$3 sizes=()
  for s in 16 32 48; do
    "$convert" -size 48x48 xc:none -draw "$bg" -draw "$fg" -resize ${s}x${s} "/tmp/icon-$name-$s.png"
    sizes+=("/tmp/icon-$name-$s.png")
  done
  "$convert" "${sizes[@]}" "$name.ico"
  rm -f "${sizes[@]}"
}

# Setup: a white arrow going down onto a shelf, on blue.
draw setup "fill #1848b0 roundrectangle 2,2 45,45 8,8" \
  "fill white polygon 24,33 36,19 28,19 28,6 20,6 20,19 12,19 fill white rectangle 10,36 38,41"
# The product: a white T on dark blue, the link below it.
draw tarnlink "fill #0b2a6f roundrectangle 2,2 45,45 8,8" \
  "fill white rectangle 10,9 38,15 fill white rectangle 21,15 27,32 fill #7fb2ff rectangle 10,36 38,40"
# The uninstaller: a white cross on red.
draw untarn "fill #b02020 roundrectangle 2,2 45,45 8,8" \
  "stroke white stroke-width 6 line 13,13 35,35 line 35,13 13,35"
