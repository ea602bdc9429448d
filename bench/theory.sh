#!/usr/bin/env bash
# Builds the Release benchmarks and turns theory pages in fresh courses, each against the same
# view showing a page of 500 characters.   bash bench/theory.sh   (RUNS=N courses, at least 15)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${RUNS:-15}
[ "$runs" -ge 15 ] || { echo "RUNS must be at least 15" >&2; exit 2; }
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-6}" --target bench_theory >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# 500 characters of running text, as a theory page is written.
python3 - "$out/short.html" <<'PY'
import sys
words = "Физический уровень передаёт биты по линии связи и задаёт разъёмы, сигналы и скорости. "
text = (words * 8)[:500]
open(sys.argv[1], "w", encoding="utf-8").write(
    '<html><head><meta charset="utf-8"><title>Короткая страница</title></head>'
    f"<body><h2>Короткая</h2><p>{text}</p></body></html>")
PY
for _ in $(seq "$runs"); do build/bench/course/bench_theory "$out/short.html" 2>/dev/null; done >"$out/runs"
exec python3 - "$out/runs" <<'PY'
import re, statistics, sys
rows = [dict((k, float(v)) for k, v in re.findall(r"(\w+)_us=([\d.]+)", line)) for line in open(sys.argv[1])]
print(f"{len(rows)} fresh courses; short page median {statistics.median(r['short'] for r in rows) / 1000:.2f} ms")
goals = {"first": 5, "at_once": None, "revisit": 2}
for key, goal in goals.items():
    ratios = sorted(r[key] / r["short"] for r in rows)
    ms = statistics.median(r[key] for r in rows) / 1000
    met = "" if goal is None else f"  goal <= {goal}x: {'met' if statistics.median(ratios) <= goal else 'NOT met'}"
    print(f"{key:8} {statistics.median(ratios):5.2f}x ({ratios[0]:.2f}-{ratios[-1]:.2f})  {ms:6.2f} ms{met}")
PY
