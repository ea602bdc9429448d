#!/usr/bin/env bash
# Renders every picture of the course and the quiz from its SVG source:
# SVG -> PNG (rsvg-convert, exact pixel size) -> JPEG (ImageMagick, quality 90).
# Each JPEG is written beside its SVG, at its size (name.jpg) and at twice it (name@2x.jpg) for
# scaled screens. Running the script again gives the same files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "make_pictures: $tool not found" >&2; exit 1; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# path (relative to the project root, without .svg)   width   height
pictures=(
    "course/menu/emblem                 200 120"
    "course/final/atm_header_pti        469 151"
    "course/final/atm_header_clp        469 151"
    "quiz/app/title                     537 409"
    "quiz/app/background                537 409"
    "quiz/pages/pictures/form40         321 161"
    "quiz/pages/pictures/form41         105 257"
    "quiz/pages/pictures/form46_1       145 33"
    "quiz/pages/pictures/form46_2       105 41"
    "quiz/pages/pictures/form46_3       97 33"
    "quiz/pages/pictures/form46_4       145 39"
    "quiz/pages/pictures/form69         420 235"
)

render() {  # svg width height jpg
    local png="$tmp/picture.png"
    rsvg-convert --width "$2" --height "$3" --background-color white --format png --output "$png" "$1"
    convert "$png" -background white -alpha remove -alpha off \
        -resize "${2}x${3}!" -colorspace sRGB -type TrueColor -strip -quality 90 -sampling-factor 4:4:4 \
        "$4"
    local actual
    actual="$(identify -format '%wx%h' "$4")"
    if [[ "$actual" != "${2}x${3}" ]]; then
        echo "make_pictures: $4 is $actual, expected ${2}x${3}" >&2
        exit 1
    fi
}

for entry in "${pictures[@]}"; do
    read -r name width height <<<"$entry"
    svg="$root/$name.svg"
    if [[ ! -f "$svg" ]]; then
        echo "make_pictures: missing $svg" >&2
        exit 1
    fi
    render "$svg" "$width" "$height" "$root/$name.jpg"
    render "$svg" $((width * 2)) $((height * 2)) "$root/$name@2x.jpg"
    echo "$name.jpg  ${width}x${height}, @2x"
done
