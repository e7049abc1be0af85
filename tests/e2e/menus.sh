#!/usr/bin/env bash
# The menus of the real program in tmux, as a user drives them: Alt+letter
# and F12 open the bar, arrows and letters move, Enter chooses, Esc twice
# leaves the bar idle, the mouse opens titles and chooses items, and the
# guides pop-up opens and closes.
#   tests/e2e/menus.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

[ "$(row 1 | cut -c1-20)" = "  File  Review  Prin" ] || fail "no menu bar on row 1: '$(row 1)'"

t send-keys -t e2e M-f
wait_for "Log new trips" 5 || fail "Alt+F did not open the File menu"
t send-keys -t e2e Right
wait_for "Quick look at trips" 5 || fail "Right did not move to the Review menu"
wait_gone "Log new trips" 5 || fail "the File menu stayed open"
t send-keys -t e2e Escape
wait_gone "Quick look at trips" 5 || fail "Esc did not close the pull-down"
t send-keys -t e2e Escape
sleep 0.3
screen_text | grep -qF "F1=Help" || fail "the second Esc ended the program instead of leaving the bar idle"

t send-keys -t e2e F12
sleep 0.2
t send-keys -t e2e h
wait_for "List contacts" 5 || fail "F12 then H did not open the Phone menu"
t send-keys -t e2e Down Up Enter
wait_gone "List contacts" 5 || fail "Enter did not choose and close the menu"
wait_for "There are no records in the Phone Book!" 5 || fail "List contacts did not run"
t send-keys -t e2e Enter
wait_gone "There are no records in the Phone Book!" 5 || fail "the message stayed"
click 1 17
wait_for "Blank score sheet" 5 || fail "a click on Print did not open it"
click 9 20
wait_gone "Eject page" 5 || fail "a click on an item did not choose it"
# Eject page without a trip log chosen says so; Enter answers it.
wait_for "You Must First Open or Create a New Data File" 5 || fail "Eject page did not run"
keys Enter
wait_gone "You Must First Open" 5 || fail "Enter did not close the message"

t send-keys -t e2e M-g
wait_for "More guides..." 5 || fail "Alt+G did not open the Guides menu"
t send-keys -t e2e m Enter
wait_for "Night fishing" 5 || fail "More guides did not open its pop-up"
t send-keys -t e2e Escape
wait_gone "Night fishing" 5 || fail "Esc did not close the pop-up"
wait_for "F1=Help" 5 || fail "the main screen was not rebuilt"

t send-keys -t e2e Escape
if wait_for "Are you sure you want to quit?" 1; then t send-keys -t e2e Y; fi
wait_for 'READY$' 5 || fail "the program did not end on Esc"
echo "PASS: menus by keyboard and mouse in tmux"
