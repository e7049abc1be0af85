#!/usr/bin/env bash
# Started with TERM=dumb the program says why it cannot run, in lines broken
# between words (such a terminal breaks a long line wherever it reaches the
# edge), and ends.
#   tests/e2e/dumbterm.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

start_shell "$dir" "$dir" TERM=dumb
run_program
wait_for '"dumb".' 10 || fail "no message about the dumb terminal"
wait_for 'READY$' 5 || fail "the program did not end"
screen_text | grep -qx 'Creelbox needs a terminal that can place the cursor and show colours; TERM is' ||
  fail "the message's first line does not end between words"
screen_text | grep -qx '"dumb".' || fail "the message's second line is not '\"dumb\".'"
echo "PASS: a dumb terminal gets the message in whole words"
