#!/usr/bin/env bash
# A guide and the fishing spot in the real program (tmux, 80 x 25): File >
# About trip logs shows its document full screen and the keys page through
# it; Sun/Moon > Choose fishing spot lists the places, typing finds Chicago,
# Enter takes it, the main screen shows it, and Save settings keeps it for the
# next start.
#   tests/e2e/fishingspot.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

# A document of its own in the start directory, which is looked in first.
for ((i = 1; i <= 30; i++)); do printf 'Guide line %d\r\n' "$i"; done >"$dir/DBFV7.OVL"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

t send-keys -t e2e M-f
wait_for "About trip logs" 5 || fail "Alt+F did not open the File menu"
t send-keys -t e2e a Enter
wait_for "Line: 1 " 5 || fail "About trip logs did not open the viewer"
[ "$(cols 2 2 12)" = "Guide line 1" ] || fail "row 2 does not start the document: '$(row 2)'"
[[ "$(row 1)" == *"Quit: ESC  Move: ↑ ↓  PGUP PGDN HOME END"* ]] || fail "no status on the top border"
keys PageDown
wait_for "Line: 23 " 5 || fail "PgDn did not page"
[ "$(cols 2 2 13)" = "Guide line 23" ] || fail "PgDn: row 2 is '$(row 2)'"
[ "$(cols 10 2 13)" = "             " ] || fail "PgDn: rows after line 30 are not empty: '$(row 10)'"
keys Home Down
wait_for "Line: 2 " 5 || fail "Home, Down did not show line 2 on top"
keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the viewer"
wait_gone "Guide line" 5 || fail "the document stayed on the screen"

t send-keys -t e2e M-s
wait_for "Choose fishing spot" 5 || fail "Alt+S did not open the Sun/Moon menu"
t send-keys -t e2e c Enter
wait_for "Latitude       Longitude" 5 || fail "Choose fishing spot did not list the places"
t send-keys -t e2e -l "chicago"
wait_for "Chicago             IL          41.85          87.65" 5 || fail "typing did not find Chicago"
keys Enter
wait_gone "Latitude       Longitude" 5 || fail "Enter did not close the list"
wait_for "Location : Chicago, IL" 5 || fail "the main screen does not show the place: '$(row 22)'"

t send-keys -t e2e M-f
wait_for "Save settings" 5 || fail "Alt+F did not open the File menu"
t send-keys -t e2e s Enter
wait_for "Saving Configuration" 5 || fail "Save settings did not save"
wait_gone "Saving Configuration" 5 || fail "the saving window stayed"
quit_program

run_program
wait_for "F1=Help" 10 || fail "main screen did not appear again"
wait_for "Location : Chicago, IL" 5 || fail "the place was not kept: '$(row 22)'"
quit_program
echo "PASS: a guide and the fishing spot in tmux"
