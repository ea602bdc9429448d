#!/usr/bin/env bash
# Builds the Release benchmarks and prints one table of figures against their targets.
#   bash bench/run.sh          (from any folder; RUNS=N changes the number of start-ups timed)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${RUNS:-21}

# The build's own packages (from tools/kvelt) and the measuring tools only this script needs.
eval "$(sed -n '/^packages=(/,/^)/p' tools/kvelt)"
packages+=(libbenchmark-dev hyperfine time)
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

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" >/dev/null

b=build/bench
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

bare=$b/bench/bench_bare_start
label=$b/bench/bench_label_start
course=$b/course/bench_course_start
quiz=$b/bench/bench_quiz_start

echo "Start-up, inside the process ($runs runs each, interleaved)..." >&2
for ((i = 0; i < runs; i++)); do
  # Qt's offscreen platform notes on stderr that it cannot raise windows.
  "$bare" >>"$out/bare.txt" 2>/dev/null
  "$label" >>"$out/label.txt" 2>/dev/null
  "$course" >>"$out/course.txt" 2>/dev/null
  "$quiz" >>"$out/quiz.txt" 2>/dev/null
done

echo "Peak resident memory (/usr/bin/time -v)..." >&2
for ((i = 0; i < 5; i++)); do
  for who in bare quiz; do
    /usr/bin/time -v "${!who}" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p' >>"$out/rss_$who.txt"
  done
done

echo "Start-up, from outside (hyperfine)..." >&2
hyperfine -N -w 3 -r "$runs" --export-json "$out/hf_start.json" \
  -n bare "$bare" -n course "$course" -n quiz "$quiz" >/dev/null 2>&1

echo "One answer (Google Benchmark)..." >&2
"$b/course/bench_answer" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out/answer.json" 2>/dev/null

echo "course-results over 10,000 files (hyperfine)..." >&2
"$b/bench/bench_make_results" "$out/results" 10000
hyperfine -w 3 -r 20 --export-json "$out/hf_reader.json" \
  -n cat "cat $out/results/*.txt >/dev/null" \
  -n course-results "$b/course/course-results $out/results >/dev/null" >/dev/null

python3 - "$out" <<'PY'
import json, statistics, sys, os
out = sys.argv[1]

def field(name, key):
    vals = []
    for line in open(os.path.join(out, name)):
        for part in line.split():
            k, v = part.split("=")
            if k == key: vals.append(float(v))
    return statistics.median(vals)

def hf(name):
    return {r["command"]: statistics.median(r["times"]) for r in json.load(open(os.path.join(out, name)))["results"]}

rows = []
def ratio(figure, value, ref, target):
    r = value / ref
    rows.append((figure, f"{r:.2f}x", f"<= {target}x", "yes" if r <= target else "no"))

bare = field("bare.txt", "startup_us")
ratio("course start-up, in process", field("course.txt", "startup_us"), bare, 1.5)
ratio("quiz start-up, in process", field("quiz.txt", "startup_us"), bare, 1.5)

answers = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(os.path.join(out, "answer.json")))["benchmarks"]
           if b.get("aggregate_name") == "median"}
ratio("course: one answer", answers["BM_CourseAnswer"], answers["BM_BareSwitch"], 3)
ratio("quiz: one answer", answers["BM_QuizAnswer"], answers["BM_BareSwitch"], 3)

rss = lambda who: statistics.median(float(l) for l in open(os.path.join(out, f"rss_{who}.txt")))
diff = (rss("quiz") - rss("bare")) / 1024
rows.append(("quiz peak resident memory", f"+{diff:.1f} MiB", "<= +25 MiB", "yes" if diff <= 25 else "no"))

reader = hf("hf_reader.json")
ratio("course-results, 10,000 files", reader["course-results"], reader["cat"], 3)

start = hf("hf_start.json")
ratio("course start-up, whole process", start["course"], start["bare"], 1.5)
ratio("quiz start-up, whole process", start["quiz"], start["bare"], 1.5)

print()
label = field("label.txt", "startup_us")
print(f"References: bare start-up {bare/1000:.1f} ms in process, {start['bare']*1000:.1f} ms whole "
      f"(with one label, so that Qt starts its fonts: {label/1000:.1f} ms, {label/bare:.1f}x); "
      f"bare window switch {answers['BM_BareSwitch']:.0f} us; bare peak memory {rss('bare')/1024:.1f} MiB; "
      f"cat of 10,000 files {reader['cat']*1000:.1f} ms.")
print()
w = [max(len(r[i]) for r in rows + [("figure", "measured", "target", "met")]) for i in range(4)]
line = lambda r: "| " + " | ".join(c.ljust(w[i]) for i, c in enumerate(r)) + " |"
print(line(("figure", "measured", "target", "met")))
print("|" + "|".join("-" * (x + 2) for x in w) + "|")
for r in rows: print(line(r))
PY
