#!/bin/bash
# Rebuilds the theory slide show of the quiz.
#
#   Trenvik.fodp  (flat OpenDocument presentation, the source: edit it in LibreOffice Impress)
#   Trenvik.fodp  ->  Trenvik.pps   (PowerPoint 97-2003 slide show, LibreOffice headless)
#   Trenvik.fodp.sha256             (SHA-256 of the source the .pps was made from)
#
# Needs LibreOffice Impress (soffice). The build does not run this
# script: Trenvik.pps and Trenvik.fodp.sha256 are kept in the repository, and
# slides_test checks that they match Trenvik.fodp, and slide_coverage_test that every quiz
# question's facts stand on the slides it names and that no slide holds more than 80 words.
#
# To look at every slide (needs poppler-utils; not part of the build or the tests):
#   soffice --headless --convert-to pdf Trenvik.pps && pdftoppm -png -r 72 Trenvik.pdf slide
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/Trenvik.fodp"
out="$here/Trenvik.pps"

[[ -f "$src" ]] || { echo "missing $src" >&2; exit 1; }
command -v soffice >/dev/null || { echo "soffice (libreoffice-impress) not found" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A private profile, so a running LibreOffice does not swallow the conversion.
soffice --headless --norestore "-env:UserInstallation=file://$work/profile" \
  --convert-to 'pps:MS PowerPoint 97 AutoPlay' --outdir "$work" "$src" >"$work/log" 2>&1 || {
  cat "$work/log" >&2; exit 1; }

made="$work/Trenvik.pps"
[[ -s "$made" ]] || { cat "$work/log" >&2; echo "no $made" >&2; exit 1; }
# A PowerPoint 97-2003 file is an OLE2 compound document.
magic="$(head -c 8 "$made" | od -An -tx1 | tr -d ' \n')"
if [[ "$magic" != "d0cf11e0a1b11ae1" ]]; then
  echo "$made is not an OLE2 compound document (header $magic)" >&2
  exit 1
fi

mv -f "$made" "$out"
sha256sum "$src" | cut -d' ' -f1 >"$here/Trenvik.fodp.sha256"
echo "wrote $out and $here/Trenvik.fodp.sha256"
