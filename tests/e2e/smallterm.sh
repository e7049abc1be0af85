#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a one-line notice instead of a cut
# screen; once it is resized the main screen is drawn in full.
#   tests/e2e/smallterm.sh path/to/creelbox
set -u
bin=$(realpath "$1")
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: end-to-end check skipped"
  exit 0
fi
dir=$(mktemp -d)
sock="$dir/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$dir"' EXIT
t() { tmux -S "$sock" "$@"; }
fail() {
  echo "FAIL: $*"
  t capture-pane -p -t small 2>/dev/null
  exit 1
}
wait_for() {
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    t capture-pane -p -t small | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

t -f /dev/null new-session -d -s small -x 70 -y 20 -c "$dir" "$bin" || fail "cannot start tmux"
t set -s escape-time 0
wait_for "Creelbox needs a terminal of at least 80 x 25; this one is 70 x 20" 10 ||
  fail "no notice in a 70 x 20 terminal"
t capture-pane -p -t small | grep -qF "F1=Help" && fail "the cut main screen is shown"
t resize-window -t small -x 80 -y 25
wait_for "F1=Help" 10 || fail "the main screen did not appear after the resize"
t capture-pane -p -t small | grep -qF "needs a terminal" && fail "the notice stayed after the resize"
t send-keys -t small Escape
echo "PASS: notice in a small terminal, full screen after resizing"
