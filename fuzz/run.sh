#!/usr/bin/env bash
# Runs both harnesses at once, each on its corpus and its seeds; a finding is saved under
# BUILD/fuzz/findings/HARNESS/ and makes the run fail.
#   bash fuzz/run.sh [--fresh] BUILD [LIBFUZZER_OPTION...]
# With no option each runs a fixed number of inputs from seed 1, as the test run does
# (decoder 200000, reader 20000: some seconds each). --fresh starts from the seeds alone, in
# a corpus thrown away afterwards; otherwise the corpus BUILD/fuzz/corpus/HARNESS grows from
# run to run. A campaign: bash fuzz/run.sh build/fuzz -max_total_time=1800 -seed=0
set -euo pipefail

fresh=0
if [ "${1:-}" = --fresh ]; then fresh=1; shift; fi
[ $# -ge 1 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
out=$(cd "$1" && pwd)/fuzz
shift

corpus=$out/corpus
if [ $fresh -eq 1 ]; then
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
fi

declare -A runs=([decoder]=200000 [reader]=20000)
pids=()
for harness in decoder reader; do
  mkdir -p "$corpus/$harness" "$out/findings/$harness"
  options=(-seed=1 -print_final_stats=1 -artifact_prefix="$out/findings/$harness/")
  [ $# -eq 0 ] && options+=(-runs="${runs[$harness]}")
  "$out/fuzz_$harness" "${options[@]}" "$@" "$corpus/$harness" "$out/seeds/$harness" \
    >"$out/$harness.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  harness=$([ "$i" -eq 0 ] && echo decoder || echo reader)
  if wait "${pids[$i]}"; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$harness.log")
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$out/$harness.log")
    cover=$(grep -o 'cov: [0-9]*' "$out/$harness.log" | tail -1)
    echo "fuzz_$harness: ${execs:-?} inputs${secs:+ in $secs s}, ${cover:-cov: ?}, no finding"
  else
    status=1
    echo "fuzz_$harness: FINDING (log $out/$harness.log, input in $out/findings/$harness/)" >&2
    grep -v '^#[0-9]' "$out/$harness.log" | tail -40 >&2
  fi
done
exit $status
