#!/usr/bin/env bash
# A long fuzzing campaign: every fuzz target at once, each for RUNS executions
# (default 10 million) or SECS seconds, whichever ends first, then a table of
# runs, coverage and findings per target.
#   scripts/fuzz-campaign.sh [RUNS] [SECS]
# Uses the fuzz build of ./run-tests --fuzz (build-fuzz/); findings are kept
# as build-fuzz/findings/<target>/crash-* and the logs beside them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
secs=${2:-7200}
build="$here/build-fuzz"
source "$here/scripts/deps.sh" test
CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCREELBOX_FUZZ=ON \
  -DCREELBOX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
shopt -s nullglob
pids=()
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds="$here/tests/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  # Long inputs only slow the source and key readers down without reaching more.
  (cd "$findings" && "$fuzzer" -runs="$runs" -max_total_time="$secs" -max_len=4096 \
     -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $seeds >"$findings/log" 2>&1 || true) &
  pids+=($!)
done
wait "${pids[@]}"
printf '%-16s %12s %8s %8s %s\n' target runs cov ft findings
for log in "$build"/findings/*/log; do
  dir=$(dirname "$log")
  name=$(basename "$dir")
  executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  found=$(find "$dir" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' | wc -l)
  printf '%-16s %12s %8s %8s %s\n' "$name" "$executed" "$cov" "$ft" "$found"
done
