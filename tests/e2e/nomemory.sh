#!/usr/bin/env bash
# A command that runs out of memory is stopped with a message and the program
# goes on: under an address-space limit (ulimit -v) the phone book's sort of
# a sparse directory of 8 GB cannot have it in memory. The message names the
# command, Enter brings back the main screen, the directory is as it was and
# the program quits normally.
#   tests/e2e/nomemory.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

# The sanitizer's shadow memory does not fit under an address-space limit.
if grep -qa __asan_init "$bin"; then
  echo "a sanitizer build: end-to-end check skipped"
  exit 0
fi
book="$dir/DBFV3.OVL"
truncate -s $((183 * 46942241)) "$book" 2>/dev/null || {
  echo "no sparse file of 8 GB here: end-to-end check skipped"
  exit 0
}
size=$(stat -c %s "$book")

start_shell
t send-keys -t "$SESSION" "ulimit -v 1048576" Enter
start_creelbox
choose h s
wait_for "Not enough memory for \"Sort by name\". Nothing more was changed." 10 ||
  fail "no word of the memory running out"
keys Enter
wait_gone "Not enough memory" 5 || fail "Enter did not close the message"
has "Current File :" || fail "the main screen is not back"
[ "$(stat -c %s "$book")" = "$size" ] || fail "the phone book changed"
ls "$dir" | grep -q '\.new-' && fail "a new file was left beside the phone book"
quit_program
t send-keys -t "$SESSION" 'echo "status $?"' Enter
wait_for "status 0" 5 || fail "the program did not end with status 0"
echo "nomemory: ok"
