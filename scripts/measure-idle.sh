#!/usr/bin/env bash
# Measures what the terminal backend costs: CPU and wake-ups a second of the
# idle main screen over 10 seconds in tmux, bytes written for keys that change
# nothing, and bytes for opening and closing a 5 x 30 window.
#   scripts/measure-idle.sh [build-dir]     (default: build)
# Needs tmux. Uses CREELBOX_TRACE_BYTES, which logs "<ms> <bytes>" per write.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
bin="$build/bin/creelbox"
[ -x "$bin" ] || { echo "no $bin: build first (cmake --build $build)"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }

dir=$(mktemp -d)
sock="$dir/tmux.sock"
trace="$dir/trace.log"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$dir"' EXIT
t() { tmux -S "$sock" "$@"; }

t -f /dev/null new-session -d -s m -x 80 -y 25 -c "$dir" "CREELBOX_TRACE_BYTES=$(printf '%q' "$trace") $(printf '%q' "$bin")"
t set -s escape-time 0
for ((i = 0; i < 100; i++)); do
  t capture-pane -p -t m | grep -q "F1=Help" && break
  sleep 0.1
done
pid=$(t display -p -t m '#{pane_pid}')
sleep 1

# 1. CPU over 10 s, from /proc (user + system clock ticks), and wake-ups: each
# time the idle program blocks and is woken again counts as one voluntary
# context switch.
hz=$(getconf CLK_TCK)
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
woke_before=$(switches)
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
woke_after=$(switches)
awk -v d=$((after - before)) -v hz="$hz" -v w=$((woke_after - woke_before)) \
  'BEGIN { printf "idle main screen: %d ticks of %d/s in 10 s = %.2f%% of a core, %.1f wake-ups a second\n", d, hz, d / hz / 10 * 100, w / 10 }'
writes=$(wc -l < "$trace")
echo "writes to the terminal so far: $writes (the clock: one small write a second)"

# 2. Bytes for keys that change nothing. The clock writes once a second, so
# each key is sent right after a clock write and its window closes 300 ms later.
key_bytes() {
  local n
  n=$(wc -l < "$trace")
  while [ "$(wc -l < "$trace")" -eq "$n" ]; do sleep 0.01; done
  n=$(wc -l < "$trace")
  t send-keys -t m "$@"
  sleep 0.3
  tail -n +$((n + 1)) "$trace" | awk '{ s += $2 } END { print s + 0 }'
}
for key in x Down F5 Enter; do
  echo "key $key on the main screen: $(key_bytes "$key") bytes"
done

# 3. Opening and closing a 5 x 30 window, through the terminal's encoder.
if [ -x "$build/bin/bench_screen_bytes" ]; then
  "$build/bin/bench_screen_bytes"
fi
t send-keys -t m Escape
