#!/usr/bin/env bash
# Exit > Shell to the command line starts on a cleared screen in bright white
# on black: the banner is on the first row, nothing of what the terminal
# showed before the program is left above or around it.
#   tests/e2e/shellscreen.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

start_shell "$dir" "$dir" SHELL=/bin/sh
t send-keys -t e2e "echo before-the-program" Enter
wait_for "before-the-program" 5 || fail "the shell did not echo"
run_program
wait_for "Press any key" 10 && keys Enter
wait_for "F1=Help" 10 || fail "main screen did not appear"
keys M-x
sleep 0.2
keys s Enter
wait_for "Type EXIT to return to Creelbox" 5 || fail "the shell banner did not appear"
[ "$(row 1)" = "Type EXIT to return to Creelbox" ] || fail "row 1 is '$(row 1)', not the banner"
has "before-the-program" && fail "the terminal's earlier lines are still on the screen"
# The banner's colour: bright white (97, or bold 1 with 37) on black (40), or
# the text screen's own bright white and black in a 256-colour terminal.
line=$(t capture-pane -p -e -t e2e | sed -n 1p)
[[ $line == *$'\e['*97*40*m*Type* || $line == *$'\e['*1*37*40*m*Type* || $line == *$'\e['*1*40*m*Type* ||
  $line == *$'\e[38;5;231m\e[48;5;16m'*Type* ]] ||
  fail "the banner is not bright white on black: $(printf '%q' "$line")"
# Modes the shell leaves behind are not kept for the exit: echo turned off
# in the shell is on again once the program ends.
t send-keys -t e2e "stty -echo" Enter
t send-keys -t e2e EXIT Enter
wait_for "F1=Help" 5 || fail "the main screen was not rebuilt after EXIT"
quit_program
t send-keys -t e2e -l "stty -a | grep -q ' echo ' && echo ECHO''-IS-ON"
t send-keys -t e2e Enter
wait_for "ECHO-IS-ON" 5 || fail "echo stayed off after the program ended"
t kill-server 2>/dev/null
sleep 0.3

# A SHELL that cannot be run: /bin/sh in its place, and EXIT still leaves it.
start_shell "$dir" "$dir" SHELL=/nonexistent
run_program
wait_for "Press any key" 10 && keys Enter
wait_for "F1=Help" 10 || fail "main screen did not appear"
keys M-x
sleep 0.2
keys s Enter
wait_for "Type EXIT to return to Creelbox" 5 || fail "the shell banner did not appear"
sleep 0.3
t send-keys -t e2e EXIT Enter
wait_for "F1=Help" 5 || fail "EXIT did not leave the /bin/sh that stood in for SHELL: $(screen_text | grep -i exit)"
quit_program
echo "PASS: the shell starts on a cleared bright white on black screen; its modes and a missing SHELL are handled"
