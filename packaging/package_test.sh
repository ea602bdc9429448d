#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary folder and starts the programs
# from there, proving that the installed layout works.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
# Into a file first: grep -q ends early, and under pipefail the writer's broken pipe would fail the test.
dpkg-deb -I "$deb" >"$work/info"
grep -q 'Depends:.*libqt6widgets6' "$work/info" || { echo "no Qt dependency detected"; cat "$work/info"; exit 1; }
dpkg-deb -x "$deb" "$work/root"

private=$(dirname "$(find "$work/root" -path '*/kvelt/course' -type f)")
for f in course quiz course-results 1-1.html 4-3.html Trenvik.pps; do
  [ -e "$private/$f" ] || { echo "missing $f beside the programs"; exit 1; }
done
for link in kvelt-course kvelt-quiz course-results; do
  [ -x "$work/root/usr/bin/$link" ] || [ -x "$(find "$work/root" -path "*/bin/$link")" ] || { echo "missing link $link"; exit 1; }
done

# Each program must still be running after a few seconds: it started, found its files, and waits for the student.
for program in course quiz; do
  set +e
  (cd "$work" && QT_QPA_PLATFORM=offscreen timeout 4 "$private/$program" >"$work/$program.log" 2>&1)
  status=$?
  set -e
  if [ "$status" -ne 124 ]; then
    echo "$program ended with status $status"; cat "$work/$program.log"; exit 1
  fi
done
"$private/course-results" --help >/dev/null
echo "package $(basename "$deb") works from $private"
