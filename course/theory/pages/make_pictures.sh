#!/bin/sh
# Redraws the PNG pictures of the theory pages from their SVG sources: img_X.png at the size the
# SVG names, for a screen at 100 %, and img_X@2x.png at twice that, for scaled screens.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -e
cd "$(dirname "$0")"
for f in img_*.svg; do
  rsvg-convert "$f" -o "${f%.svg}.png"
  rsvg-convert --zoom=2 "$f" -o "${f%.svg}@2x.png"
done
