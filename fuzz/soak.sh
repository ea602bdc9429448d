#!/usr/bin/env bash
# The soak: whole quiz and course runs, in parallel processes over disjoint seed ranges.
#   bash fuzz/soak.sh [RUNS [PROCESSES]]   (default 10000 runs of each program, 4 processes)
# Builds the "soak" preset; prints runs, answers, files read back, time and every broken
# invariant with the first seeds that broke it. A seed is run again alone with
#   build/soak/course/kvelt_soak quiz|course SEED 1
# (a quiz seed after its program's earlier tests: from SEED rounded down to a multiple of 5).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${1:-10000}
procs=${2:-4}
cmake --preset soak >/dev/null
cmake --build --preset soak -j "$procs" >/dev/null
soak=build/soak/course/kvelt_soak
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
for program in quiz course; do
  start=$(date +%s)
  per=$(((runs + procs - 1) / procs))
  pids=()
  for ((p = 0; p < procs; p++)); do
    first=$((1 + p * per))
    count=$((p == procs - 1 ? runs - p * per : per))
    "$soak" "$program" "$first" "$count" >"$out/$program.$p" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  wall=$(($(date +%s) - start))
  cat "$out/$program".* | awk -v program="$program" -v wall="$wall" '
    $1 == "failure" { fail[substr($0, index($0, $3))] += $2; next }
    $1 == "sample" { if (samples++ < 10) sample[samples] = substr($0, 8); next }
    NF == 2 { sum[$1] += $2 }
    END {
      printf "%s: %d runs, %d answers, %d results files read back (%d times of 10 h or more), %d tests left by Выход, %.0f s (%.0f s of processes), %d runs with a broken invariant\n",
        program, sum["runs"], sum["answers"], sum["files"], sum["long_times"], sum["abandoned"], wall, sum["seconds"], sum["failed_runs"]
      for (f in fail) printf "  broken %d times: %s\n", fail[f], f
      for (i = 1; i <= samples && i <= 10; i++) printf "  %s\n", sample[i]
    }'
done
exit $status
