#!/usr/bin/env bash
# Builds the Release benchmarks and prints every figure against its reference and target,
# offscreen and on a private X server with the openbox window manager.
#   bash bench/run.sh          (from any folder; RUNS=N rounds per figure, at least 21; JOBS=N)
# Each figure is the median over rounds, program and reference run one after the other in
# each, with its min-max over the rounds: a shared machine drifts, a pair does not.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${RUNS:-21}
[ "$runs" -ge 21 ] || { echo "RUNS must be at least 21" >&2; exit 2; }

# The build's own packages (from tools/kvelt) and what only this script needs.
eval "$(sed -n '/^packages=(/,/^)/p' tools/kvelt)"
packages+=(python3 xvfb openbox x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-6}" >/dev/null

export LC_ALL=C.UTF-8
out=$(mktemp -d)
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
build/bench/bench/bench_make_results "$out/results" 10000
build/bench/bench/bench_make_results "$out/results100k" 100000
mkdir "$out/class"

# The X server and window manager the classroom has: a free display, openbox drawing frames.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.2; done
[ -s "$out/display" ] || { cat "$out/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$out/display")"
DISPLAY=$display openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.2
done
DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { cat "$out/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }

python3 bench/rounds.py "$runs" build/bench "$out" "$display"
