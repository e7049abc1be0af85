#!/usr/bin/env bash
# A window larger than the screen: in a 100 x 30 tmux window the columns right
# of the 80 x 25 screen and the rows below it are painted black (not left in
# the terminal's own background), and again after a resize to 110 x 32. The
# bytes the program writes show the block cursor shapes and, at exit, the
# terminal's own cursor shape given back.
#   tests/e2e/margin.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

t -f /dev/null new-session -d -s "$SESSION" -x 100 -y 30 -c "$dir" \
  "env -i HOME=$(printf '%q' "$dir") PATH=$(printf '%q' "$PATH") TERM=tmux-256color PS1='READY\$ ' bash --norc --noprofile -i" ||
  fail "cannot start tmux"
t set -s escape-time 0
wait_for 'READY$' 10 || fail "shell did not start"
t pipe-pane -O -t "$SESSION" "cat >> $(printf '%q' "$dir/out.bytes")"
run_program
wait_for "Press any key" 10 && keys Enter
wait_for "F1=Help" 10 || fail "main screen did not appear"

# The columns right of the screen as tmux keeps them: black is 48;5;16 in a
# 256-colour terminal (the terminal's own background shows no colour). The
# rows below hold only blanks, which tmux does not report with their colour,
# so for them the bytes sent are read: the last row written whole in black.
margin_black() {  # cols rows
  local line
  line=$(t capture-pane -p -e -N -t "$SESSION" | sed -n 3p)
  [[ $line == *$'\e[38;5;248m\e[48;5;16m'* ]] || fail "row 3 right of the screen is not black at $1 x $2"
  local i
  for ((i = 0; i < 30; i++)); do
    grep -qF "$(printf '\e[%d;1H%*s' "$2" "$1" '')" "$dir/out.bytes" && return 0
    sleep 0.1
  done
  fail "the last row below the screen was not painted at $1 x $2"
}
margin_black 100 30
t resize-window -t "$SESSION" -x 110 -y 32
wait_for "F1=Help" 5 || fail "no screen after the resize"
margin_black 110 32

# Into a form field and out again: the cursor is a block (steady: overwrite).
head -c 770 /dev/zero >"$dir/LAKE.DBF"
keys M-f
wait_for "Open a trip log" 5 || fail "Alt+F did not open the File menu"
keys o Enter
wait_for "File Directory" 5 || fail "the file picker did not open"
keys Enter
wait_gone "File Directory" 5 || fail "the log was not opened"
keys M-f
wait_for "Log new trips" 5 || fail "no File menu"
keys l Enter
wait_for "Data Entry Form" 5 || fail "the trip form did not open"
keys Escape
wait_gone "Data Entry Form" 5 || fail "Esc did not leave the form"
quit_program
sleep 0.3
bytes=$(cat -v "$dir/out.bytes")
[[ $bytes == *'^[[2 q'* || $bytes == *'^[[1 q'* ]] || fail "no block cursor shape was sent"
[[ $bytes == *'^[[3 q'* ]] && fail "an underline cursor was sent"
tail_bytes=$(tail -c 200 "$dir/out.bytes" | cat -v)
[[ $tail_bytes == *'^[[0 q'* ]] || fail "the terminal's own cursor shape was not given back at exit"
echo "PASS: the margin of a larger window is black (also after a resize); block cursors, and the terminal's own at exit"
