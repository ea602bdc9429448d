#!/usr/bin/env bash
# Renders the PNG sizes of the program icons from their SVG sources.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/icons"
for app in ru.kvelt.course ru.kvelt.quiz; do
  for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$app.svg" -o "$app-$size.png"
  done
done
