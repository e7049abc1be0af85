#!/usr/bin/env bash
# A typed trip is never dropped without a word, in the real program in tmux
# (80 x 25): Esc in the data entry form with a trip typed asks "Save this
# trip?" and Yes saves it; a right click asks too and No leaves without it;
# in the edit form a changed record asks, Cancel stays on it and Yes writes
# it back. A form with nothing typed is left at once.
#   tests/e2e/savetrip.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

location() { dd if="$dir/BASS.DBF" bs=1 skip=$((770 * ($1 - 1) + 10)) count="$2" 2>/dev/null; }
right_click() {
  t send-keys -t e2e -l $'\e'"[<2;$2;$1M"
  sleep 0.1
  t send-keys -t e2e -l $'\e'"[<2;$2;$1m"
}

start_shell
start_creelbox
choose f n
wait_for "Name of the new log" 5 || fail "the new trip log panel did not open"
keys BASS Enter
wait_for "Current File : $dir/BASS.DBF" 5 || fail "BASS.DBF did not become the current file"

choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
keys Escape
wait_gone "Data Entry Form" 5 || fail "Esc on an untouched form did not leave at once"

choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
keys Enter
t send-keys -t e2e -l "Lake Fork"
keys Escape
wait_for "Save this trip?" 5 || fail "Esc dropped a typed trip without a question"
keys y
wait_gone "Data Entry Form" 5 || fail "Yes did not save and leave"
[ "$(stat -c %s "$dir/BASS.DBF")" = 770 ] || fail "Yes did not save the trip"
[ "$(location 1 9)" = "Lake Fork" ] || fail "the saved trip is not the one typed: '$(location 1 9)'"

choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
keys Enter
t send-keys -t e2e -l "Mill Pond"
right_click 10 40
wait_for "Save this trip?" 5 || fail "a right click dropped a typed trip without a question"
keys n
wait_gone "Data Entry Form" 5 || fail "No did not leave the form"
[ "$(stat -c %s "$dir/BASS.DBF")" = 770 ] || fail "No saved the trip"

choose f e
wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
keys Enter C-y
t send-keys -t e2e -l "North Arm"
keys Escape
wait_for "Save this trip?" 5 || fail "Esc dropped a changed record without a question"
keys c
wait_gone "Save this trip?" 5 || fail "Cancel did not go back to the form"
has "Data Edit/Modify Form" || fail "Cancel left the form"
keys Escape
wait_for "Save this trip?" 5 || fail "the second Esc did not ask"
keys y
wait_gone "Data Edit/Modify Form" 5 || fail "Yes did not write back and leave"
[ "$(location 1 10)" = "North Arm " ] || fail "the changed record was not written: '$(location 1 10)'"
quit_program
echo "PASS: Save this trip? before a typed trip or a changed record is left"
