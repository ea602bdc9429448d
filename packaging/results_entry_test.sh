#!/usr/bin/env bash
# The menu entry «Результаты группы» as a teacher's desktop runs it, under a private X server
# with openbox: its Exec line runs kvelt-results, which writes the class report into the
# cache folder and hands it through xdg-open to the default browser for HTML (set in a
# private mimeapps.list to a recorder that also has headless Chromium draw the page); with no
# results folder, a message box comes up instead and the command exits 1 once it is closed.
#   results_entry_test.sh DESKTOP_FILE KVELT_RESULTS TESTDATA
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: results_entry_test.sh DESKTOP_FILE KVELT_RESULTS TESTDATA" >&2; exit 2; }
entry=$1 program=$2 testdata=$3
for tool in Xvfb openbox xdotool xdg-open desktop-file-validate import; do
  command -v "$tool" >/dev/null || { echo "missing $tool: install xvfb openbox xdotool xdg-utils desktop-file-utils imagemagick" >&2; exit 1; }
done

desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$(basename "$exec_line")" = kvelt-results ] || { echo "Exec runs $exec_line, not kvelt-results" >&2; exit 1; }

work=$(mktemp -d)
xvfb= wm= box=
cleanup() {
  local rc=$?
  [ -n "$box" ] && kill "$box" 2>/dev/null && wait "$box" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ "$rc" -ne 0 ] && [ -s "$work/xvfb.log" ] && { echo "--- Xvfb said:" >&2; cat "$work/xvfb.log" >&2; }
  rm -rf "$work"
  return "$rc"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.2
done
[ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm=$!

# A desktop of our own: the default application for HTML is the recorder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_DATA_DIRS=$work/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION BROWSER
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_DATA_DIRS"
cat >"$work/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$work/opened"
exec chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
  --window-size=1280,900 --screenshot="$work/page.png" "file://\$1" >/dev/null 2>&1
SCRIPT
chmod +x "$work/browser"
cat >"$XDG_DATA_HOME/applications/recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$work/browser %f
MimeType=text/html;
DESKTOP
printf '[Default Applications]\ntext/html=recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

# A class folder with one student's results file.
mkdir -p "$work/class"
cp "$testdata/Иванов-ИКТ-21.txt" "$work/class/"
KVELT_RESULTS_DIR=$work/class "$program"
for _ in $(seq 150); do
  [ -s "$work/opened" ] && [ -s "$work/page.png" ] && break
  sleep 0.2
done
[ -s "$work/opened" ] || { echo "the report was not handed to the browser" >&2; exit 1; }
[ "$(cat "$work/opened")" = "$XDG_CACHE_HOME/kvelt/report.html" ] ||
  { echo "the browser got $(cat "$work/opened")" >&2; exit 1; }
grep -q '<h1>Результаты группы ИКТ-21</h1>' "$XDG_CACHE_HOME/kvelt/report.html" ||
  { echo "the report is not the class's" >&2; exit 1; }
[ "$(stat -c %a "$XDG_CACHE_HOME/kvelt")" = 700 ] || { echo "the cache folder is readable by others" >&2; exit 1; }
[ -s "$work/page.png" ] || { echo "the browser drew nothing" >&2; exit 1; }
[ -n "${KVELT_KEEP_SHOTS:-}" ] && cp "$work/page.png" "$KVELT_KEEP_SHOTS/results-page.png"

# No results folder: a box, which a teacher closes with Enter.
rm -f "$work/opened"
KVELT_RESULTS_DIR=$work/none-such "$program" &
box=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --class ru.kvelt.results | head -n1) ||
  { echo "no message box came up" >&2; exit 1; }
sleep 0.5
[ -n "${KVELT_KEEP_SHOTS:-}" ] && import -window root "$KVELT_KEEP_SHOTS/results-box.png"
xdotool windowactivate --sync "$window" key --clearmodifiers Return
status=0
wait "$box" || status=$?
box=
[ "$status" -eq 1 ] || { echo "kvelt-results exited $status after its box, not 1" >&2; exit 1; }
[ ! -e "$work/opened" ] || { echo "a browser was started for a folder that cannot be read" >&2; exit 1; }
echo "menu entry: report opened, box shown and closed"
