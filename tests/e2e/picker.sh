#!/usr/bin/env bash
# File > Open in a real terminal over a directory of 300 trip logs: the
# first 250 by name are listed in columns, keys and the mouse move through
# them, F1 shows the picker's help and gives the picker back, a double click
# opens a log, and a click on Cancel closes the picker.
#   tests/e2e/picker.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

logs="$dir/logs"
mkdir "$logs"
for i in $(shuf -i 1-300 --random-source=/dev/zero); do
  : >"$logs/$(printf 'T%03d' "$i").DBF"
done

start_shell "$logs"
run_program
wait_for "Welcome aboard" 10 || fail "opening screens did not appear"
t send-keys -t e2e Space
wait_for "Current File :" 10 || fail "main screen did not appear"
open_picker() {
  t send-keys -t e2e M-f
  sleep 0.3
  keys o Enter
  wait_for "File Directory" 5 || fail "the file picker did not open"
}

open_picker
# The list: client row 8 of the window at row 3 is screen row 11; column
# (index / 8) x 14 + 3 from the window's client column 12.
[ "$(cols 11 14 8)" = "T001.DBF" ] || fail "the first entry is '$(cols 11 14 8)'"
[ "$(cols 18 14 8)" = "T008.DBF" ] || fail "the eighth entry is '$(cols 18 14 8)'"
[ "$(cols 11 28 8)" = "T009.DBF" ] || fail "the second column starts with '$(cols 11 28 8)'"
keys End
wait_for "T250    .DBF" 5 || fail "End did not reach T250, the 250th name"
has "T251.DBF" && fail "more than 250 names are listed"
keys Home Down Down Right
wait_for "T011    .DBF" 5 || fail "Down, Down, Right did not reach T011"

keys F1
wait_for "Choosing a trip log" 5 || fail "F1 did not show the picker's help"
keys Escape
wait_gone "Choosing a trip log" 5 || fail "Esc did not close the help"
has "File Directory" || fail "the picker went away with its help"

click 13 44  # T019: third row, third column
sleep 0.3
click 13 44
wait_for "Current File : $logs/T019.DBF" 5 || fail "a double click did not open T019"

open_picker
click 22 34  # < Cancel >
wait_gone "File Directory" 5 || fail "a click on Cancel did not close the picker"

quit_program
echo "PASS: the file picker over 300 logs by keyboard and mouse"
