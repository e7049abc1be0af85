#!/usr/bin/env bash
# A long fuzzing campaign: the fuzz targets at once until each has RUNS
# executions (default 10 million) or SECS seconds have passed, then a table of
# runs, coverage and findings per target.
#   scripts/fuzz-campaign.sh [RUNS] [SECS] [TARGET[=JOBS] ...]
#   scripts/fuzz-campaign.sh --report
# TARGETs (phonebook comments_keys; the name without "fuzz_") choose the
# targets of the round; with none named, every target runs. TARGET=JOBS
# (phonebook_screen=4) gives a slow target that many parallel jobs
# (libFuzzer's fork mode); the others run one process each. Uses the fuzz
# build of ./run-tests --fuzz (build-fuzz/) and its corpora, so a campaign
# carries on from the last. Each round's log is build-fuzz/findings/<target>/
# log.N; findings (crash-*, timeout-*, oom-*, leak-*) are kept beside them.
# --report prints the table over every round so far.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"

# Executions of one round's log: the final count of a plain run, the last
# progress line of a fork-mode run.
executions() {
  local n
  n=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$' || true)
  [ -n "$n" ] || n=$(grep -aoE '^#[0-9]+' "$1" | tail -1 | tr -dc 0-9 || true)
  echo "${n:-0}"
}

report() {
  printf '%-16s %12s %8s %8s %s\n' target runs cov ft findings
  for dir in "$build"/findings/*/; do
    local name total=0 cov=0 ft=0 found log n
    name=$(basename "$dir")
    # Runs add up over the rounds; coverage is the best round's.
    for log in "$dir"log.*; do
      [ -e "$log" ] || continue
      total=$((total + $(executions "$log")))
      n=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
      [ "${n:-0}" -gt "$cov" ] && cov=$n
      n=$(grep -ao 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
      [ "${n:-0}" -gt "$ft" ] && ft=$n
    done
    found=$(find "$dir" \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    printf '%-16s %12s %8s %8s %s\n' "$name" "$total" "$cov" "$ft" "$found"
  done
}

if [ "${1:-}" = --report ]; then
  report
  exit
fi

runs=${1:-10000000}
secs=${2:-7200}
shift $(($# < 2 ? $# : 2))
declare -A jobs=() chosen=()
for spec in "$@"; do
  chosen["fuzz_${spec%%=*}"]=1
  [[ $spec == *=* ]] && jobs["fuzz_${spec%%=*}"]=${spec#*=}
done

source "$here/scripts/deps.sh" test
CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCREELBOX_FUZZ=ON \
  -DCREELBOX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
for name in "${!chosen[@]}"; do
  [ -x "$build/fuzz/$name" ] || {
    echo "no fuzz target $name" >&2
    exit 2
  }
done
# Allocation stacks make the allocating targets a fifth slower; a finding
# replays with them on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}

# One target's round: a plain run stops itself at the count, a fork-mode run
# is stopped when its progress lines reach it.
campaign() {
  local fuzzer=$1 name corpus findings seeds log k=1 pid count
  name=$(basename "$fuzzer")
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds="$here/tests/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  while [ -e "$findings/log.$k" ]; do k=$((k + 1)); done
  log="$findings/log.$k"
  cd "$findings"
  # Long inputs only slow the source and key readers down without reaching more.
  local common=(-max_total_time="$secs" -max_len=4096 -artifact_prefix="$findings/")
  if [ -z "${jobs[$name]:-}" ]; then
    "$fuzzer" -runs="$runs" -print_final_stats=1 "${common[@]}" "$corpus" $seeds >"$log" 2>&1 || true
    return
  fi
  "$fuzzer" -fork="${jobs[$name]}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    "${common[@]}" "$corpus" $seeds >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 15
    count=$(executions "$log")
    if [ "$count" -ge "$runs" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  wait "$pid" || true
}

shopt -s nullglob
pids=()
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  [ ${#chosen[@]} -eq 0 ] || [ -n "${chosen[$(basename "$fuzzer")]:-}" ] || continue
  campaign "$fuzzer" &
  pids+=($!)
done
wait "${pids[@]}"
report
