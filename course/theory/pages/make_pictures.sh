#!/bin/sh
# Redraws the PNG pictures of the theory pages from their SVG sources.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -e
cd "$(dirname "$0")"
for f in img_*.svg; do
  rsvg-convert "$f" -o "${f%.svg}.png"
done
