#!/usr/bin/env bash
# The real program in a real terminal (tmux, 80 x 25): the main screen
# appears with its status lines and a running clock, Esc ends the program and
# the shell gets its terminal back in normal mode.
#   tests/e2e/mainscreen.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

r25=$(row 25)
[ "${r25:2:7}" = "F1=Help" ] || fail "row 25 column 3 is not F1=Help: '$r25'"
title=${r25:13:54}
[[ $title == *Creelbox*Professional*Fishing* ]] || fail "no product title at row 25 column 14: '$r25'"
[ "$(row 23 | cut -c3-28)" = "Current File : None Loaded" ] || fail "row 23: '$(row 23)'"
[ "$(row 22 | cut -c3-30)" = "    Location : None Selected" ] || fail "row 22: '$(row 22)'"
for r in 2 12 21 24; do
  [ "$(row $r)" = "$(printf '%80s' '')" ] || fail "row $r is not blank: '$(row $r)'"
done
# Rows 2-24 are cyan on blue, row 25 bright white on blue for the title.
# Blue: the palette's own (44) or, in a 256-colour terminal, the text screen's (48;5;19).
t capture-pane -p -e -t e2e | sed -n 2p | grep -qE $'\e\\[([0-9;]*;)?(44|48;5;19)[;m]' ||
  fail "row 2 has no blue background"

clock=$(row 25 | cut -c71-78)
[[ $clock =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] || fail "no clock at row 25 column 71: '$clock'"
changed=""
for ((i = 0; i < 40; i++)); do
  sleep 0.1
  now=$(row 25 | cut -c71-78)
  if [ "$now" != "$clock" ]; then changed=1; break; fi
done
[ -n "$changed" ] || fail "the clock did not change in 4 seconds ($clock)"

# Esc on the empty main screen asks before quitting.
quit_program
screen_text | grep -qF "F1=Help" && fail "the main screen is still shown after exit"
t send-keys -t e2e "stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo -e ixon | tr '\\n' ,; echo" Enter
wait_for "ixon,icanon,echo," 5 || fail "the terminal was not restored to normal mode"
echo "PASS: main screen, status lines, clock and Esc in tmux"
