#!/usr/bin/env bash
# Renders the PNG sizes of the program icons from their SVG sources, and the raw pixels the
# programs embed for their windows (B, G, R, A bytes, straight alpha: Qt's ARGB32 on a
# little-endian machine), so that nothing is decoded at start.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/icons"
for app in ru.kvelt.course ru.kvelt.quiz; do
  for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$app.svg" -o "$app-$size.png"
  done
  for size in 48 64 128; do
    convert "$app-$size.png" -depth 8 "BGRA:$app-$size.bgra"
  done
done
