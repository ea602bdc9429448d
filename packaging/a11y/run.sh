#!/usr/bin/env bash
# Starts a private X server and D-Bus session, then walks the course and the quiz
# through the accessibility bus under the openbox window manager, and takes two whole
# quizzes on one journal.   run.sh COURSE QUIZ LISTED_QUIZ
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 3 ] || { echo "usage: run.sh COURSE QUIZ LISTED_QUIZ" >&2; exit 2; }

for tool in Xvfb xdotool xprop xwininfo openbox dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  command -v "$tool" >/dev/null ||
    { echo "missing $tool: install xvfb xdotool x11-utils openbox dbus at-spi2-core python3-pyatspi" >&2; exit 1; }
done
# The system Python: pyatspi is a Debian package, not on a pyenv interpreter's path.
/usr/bin/python3 -c 'import pyatspi' || { echo "missing pyatspi: install python3-pyatspi" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
wm=
cleanup() {
  local rc=$?
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ "$rc" -ne 0 ] && [ -s "$work/xvfb.log" ] && { echo "--- Xvfb said:" >&2; cat "$work/xvfb.log" >&2; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# -displayfd picks a free display itself, so parallel runs do not collide; -noreset
# keeps the server up when a client (the bus launcher, the probe) leaves.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.2
done
[ -s "$work/display" ] || { echo "Xvfb gave no display within 20 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# Ready once a first client gets in.
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb on $DISPLAY ended" >&2; exit 1; }
  sleep 0.2
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "no client could connect to Xvfb on $DISPLAY within 20 s" >&2; exit 1; }

# A window manager that draws frames, as a desktop does: titles, frames and the places of
# windows are what it shows. Ready once it announces itself on the root window.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
  sleep 0.2
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "openbox did not take the display within 20 s" >&2; exit 1; }

# A runtime folder of its own: the accessibility bus puts its socket there.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
# The walk's modules are imported from the source tree: leave no byte code there.
export PYTHONDONTWRITEBYTECODE=1
# Then two whole quizzes on one results folder, finishing at once, and their journal.
# KVELT_SCREEN_READER=1: all of it with a screen reader's listeners registered first.
reader=()
[ -n "${KVELT_SCREEN_READER:-}" ] && reader=(/usr/bin/python3 "$here/screen_reader.py" "$work/heard" --)
timeout -k 10 400 dbus-run-session -- "${reader[@]}" \
  sh -c '/usr/bin/python3 "$0/walk.py" "$1" "$2" "$3" && /usr/bin/python3 "$0/journal.py" "$2"' "$here" "$@"
