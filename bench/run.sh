#!/usr/bin/env bash
# Builds the Release benchmarks and prints every figure against its reference and target.
#   bash bench/run.sh          (from any folder; RUNS=N pairs per figure, at least 21; JOBS=N)
# Each figure is the median over paired runs, program and reference one after the other,
# with its min-max over the pairs: a shared machine drifts, a pair does not.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${RUNS:-21}
[ "$runs" -ge 21 ] || { echo "RUNS must be at least 21" >&2; exit 2; }

# The build's own packages (from tools/kvelt) and what only this script needs.
eval "$(sed -n '/^packages=(/,/^)/p' tools/kvelt)"
packages+=(python3)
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
cmake --build --preset bench -j "${JOBS:-8}" >/dev/null

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bench/bench/bench_make_results "$out/results" 10000

exec python3 - "$runs" build/bench "$out/results" <<'PY'
import glob, os, statistics, subprocess, sys, time

runs, b, results = int(sys.argv[1]), sys.argv[2], sys.argv[3]
ref = f"{b}/bench/bench_reference_start"
progs = {
    "a": [ref, "a"], "b": [ref, "b"], "c": [ref, "c"],
    "course": [f"{b}/course/bench_course_start"],
    "quiz": [f"{b}/bench/bench_quiz_start"],
    "quiz10": [f"{b}/bench/bench_quiz10_start"],
}

def run(cmd, capture=True):
    """Wall time of the whole process in seconds, its peak resident set in MiB, its output."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE if capture else subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    text = p.stdout.read().decode() if capture else ""
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0: sys.exit(f"{cmd[0]} failed ({p.returncode})")
    return time.perf_counter() - start, usage.ru_maxrss / 1024, text

def fields(text):
    return {k: float(v) for k, v in (part.split("=") for part in text.split())}

print(f"Start-up and memory, {runs} rounds of all six start-ups...", file=sys.stderr)
for cmd in progs.values(): run(cmd)  # warm the file cache
times = {k: [] for k in progs}; rss = {k: [] for k in progs}; inner = {k: [] for k in progs}
names = list(progs)
for i in range(runs):
    order = names[i % len(names):] + names[:i % len(names)]  # each one first in turn
    for k in order:
        t, m, text = run(progs[k])
        times[k].append(t); rss[k].append(m); inner[k].append(fields(text)["startup_us"] / 1000)

print(f"One answer, {runs} runs of each program's answer harness...", file=sys.stderr)
answers = {"course": [], "quiz": [], "quiz10": []}
harness = {"course": ["bench_answer", "course"], "quiz": ["bench_answer", "quiz"], "quiz10": ["bench_answer10", "quiz"]}
for i in range(runs):
    order = list(harness)[i % 3:] + list(harness)[:i % 3]
    for who in order:
        answers[who].append(fields(run([f"{b}/course/{harness[who][0]}", harness[who][1]])[2]))

print(f"course-results over 10,000 files, {runs} pairs with cat...", file=sys.stderr)
files = sorted(glob.glob(os.path.join(results, "*.txt")))
reader = {"cat": [], "course-results": []}
for i in range(runs + 3):
    pair = [("cat", ["cat", *files]), ("course-results", [f"{b}/course/course-results", results])]
    for who, cmd in (pair if i % 2 == 0 else pair[::-1]):
        t = run(cmd, capture=False)[0]
        if i >= 3: reader[who].append(t)

rows = []
def row(figure, values, target, unit="x", limit=None):
    med = statistics.median(values)
    fmt = (lambda v: f"{v:.2f}x") if unit == "x" else (lambda v: f"{v:+.1f} MiB")
    met = med <= limit
    rows.append((figure, fmt(med), f"{fmt(min(values))} - {fmt(max(values))}", target, "yes" if met else "no"))

ratio = lambda p, r, d=times: [x / y for x, y in zip(d[p], d[r])]
diff = lambda p, r: [x - y for x, y in zip(rss[p], rss[r])]
for p in ("course", "quiz"):
    row(f"{p} start-up / (a) one label and one button", ratio(p, "a"), "<= 1.2x", limit=1.2)
for p in ("course", "quiz"):
    row(f"{p} peak memory - (a)", diff(p, "a"), "<= +5 MiB", "MiB", 5)
for p in ("course", "quiz"):
    a = answers[p]
    row(f"{p}: one answer, next window never shown / reference", [x["new_us"] / x["ref_new_us"] for x in a], "<= 1.3x", limit=1.3)
    row(f"{p}: one answer, next window shown before / reference", [x["again_us"] / x["ref_again_us"] for x in a], "<= 1.3x", limit=1.3)
row("quiz, pool ten times: start-up / normal pool", ratio("quiz10", "quiz"), "<= 1.1x", limit=1.1)
row("quiz, pool ten times: peak memory - normal pool", diff("quiz10", "quiz"), "<= +3 MiB", "MiB", 3)
row("course-results, 10,000 files / cat", [x / y for x, y in zip(reader["course-results"], reader["cat"])], "<= 1x", limit=1.0)

w = [max(len(r[i]) for r in rows + [("figure", "median", "min - max", "target", "met")]) for i in range(5)]
line = lambda r: "| " + " | ".join(c.ljust(w[i]) for i, c in enumerate(r)) + " |"
print(line(("figure", "median", "min - max", "target", "met")))
print("|" + "|".join("-" * (x + 2) for x in w) + "|")
for r in rows: print(line(r))

print("\nAgainst the other references (not targets):")
for p in ("course", "quiz"):
    for r, what in (("b", "(b) ten controls"), ("c", "(c) 98 hidden windows, one shown")):
        v = ratio(p, r)
        print(f"  {p} start-up / {what}: {statistics.median(v):.2f}x ({min(v):.2f}x - {max(v):.2f}x)")

for kind, what in (("new_us", "never shown"), ("again_us", "shown before")):
    v = [x[kind] / y[kind] for x, y in zip(answers["quiz10"], answers["quiz"])]
    print(f"  quiz, pool ten times: one answer, next window {what} / normal pool: "
          f"{statistics.median(v):.2f}x ({min(v):.2f}x - {max(v):.2f}x)")

med = statistics.median
print("\nMedians in absolute terms:")
for k, what in (("a", "(a)"), ("b", "(b)"), ("c", "(c)"), ("course", "course"), ("quiz", "quiz"), ("quiz10", "quiz, pool x10")):
    print(f"  {what}: whole process {med(times[k])*1000:.1f} ms, inside {med(inner[k]):.1f} ms, peak {med(rss[k]):.1f} MiB")
for p in ("course", "quiz"):
    a = answers[p]
    print(f"  {p} answer: never shown {med(x['new_us'] for x in a):.0f} us (reference {med(x['ref_new_us'] for x in a):.0f} us), "
          f"shown before {med(x['again_us'] for x in a):.0f} us (reference {med(x['ref_again_us'] for x in a):.0f} us)")
print(f"  cat of 10,000 files {med(reader['cat'])*1000:.1f} ms, course-results {med(reader['course-results'])*1000:.1f} ms")
PY
