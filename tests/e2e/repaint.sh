#!/usr/bin/env bash
# Ctrl+L repaints the whole screen after another program wrote over it, and
# the return from a suspension (kill -TSTP, then fg) repaints it too.
#   tests/e2e/repaint.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
start_creelbox
wait_for "None Loaded" 5 || fail "the status line did not appear"
main=$(screen_text | sed -n 2,24p)

# Another program writes straight to the terminal, over the program's screen.
tty=$(t display -p -t "$SESSION" '#{pane_tty}')
printf '\e[5;10HSCRIBBLED-OVER\e[23;3HSCRIBBLED-TOO' >"$tty"
wait_for "SCRIBBLED-OVER" 5 || fail "the scribble did not reach the screen"
keys C-l
wait_gone "SCRIBBLED" 5 || fail "Ctrl+L did not repaint the screen"
[ "$(screen_text | sed -n 2,24p)" = "$main" ] || fail "the repainted screen differs from the main screen"
# The key did nothing else: no window opened, the menu bar is idle.
keys M-f
wait_for "Open" 5 || fail "the File menu did not open after Ctrl+L"
keys Escape Escape
sleep 0.3

# Stopped from outside and continued: the shell's lines are painted over.
pid=$(program_pid)
[ -n "$pid" ] || fail "the program's process was not found"
kill -TSTP "$pid"
wait_for "Stopped" 5 || fail "the program did not stop"
t send-keys -t "$SESSION" fg Enter
wait_gone "Stopped" 5 || fail "the screen was not repainted after fg"
wait_for "None Loaded" 5 || fail "the main screen did not come back after fg"
[ "$(screen_text | sed -n 2,24p)" = "$main" ] || fail "the screen after fg differs from the main screen"
quit_program
echo "PASS: Ctrl+L and the return from a suspension repaint the whole screen"
