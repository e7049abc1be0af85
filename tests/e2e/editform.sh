#!/usr/bin/env bash
# A user in a real terminal edits and deletes trips: a changed water
# temperature is saved on PgDn and shows in Quick look, a stored value out of
# range keeps the form on its record, F5 and Yes deletes a trip and the log is
# left one shorter and sorted by date, Cancel changes nothing.
#   tests/e2e/editform.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

mkdir "$dir/home" "$dir/logs"
logs="$dir/logs"
temp() { od -An -tu2 -j$((770 * ($1 - 1) + 172)) -N2 "$logs/LAKE.DBF" | tr -d ' '; }
dates() {
  local n=$(($(stat -c %s "$logs/LAKE.DBF") / 770)) i
  for ((i = 0; i < n; i++)); do dd if="$logs/LAKE.DBF" bs=1 skip=$((770 * i)) count=10 2>/dev/null; echo -n ' '; done
}
{ trip_number 05-01-2024 172 61; trip_number 01-02-2023 172 120; trip_number 03-09-2024 172 63; } >"$logs/LAKE.DBF"

start_shell "$logs" "$dir/home" SHELL=/bin/sh
start_creelbox
choose f o
wait_for "File Directory" 5 || fail "the file picker did not open"
t send-keys -t e2e Enter
wait_for "Current File : $logs/LAKE.DBF" 5 || fail "LAKE.DBF did not become current"

choose f e
wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
has "Rec :    1 of    3" || fail "record numbers"
keys Tab Tab Tab Tab C-y 7 0 PageDown
wait_for "Rec :    2 of    3" 5 || fail "PgDn did not page on"
[ "$(temp 1)" = 70 ] || fail "the changed water temperature was not saved: $(temp 1)"
# Record 2 holds a water temperature of 120, written by another program.
keys PageDown
wait_for "Water Temp Not within Limits" 5 || fail "the stored value out of range was let through"
keys Enter
has "Rec :    2 of    3" || fail "the form left the record that is out of range"
keys Escape
wait_gone "Data Edit/Modify Form" 5 || fail "Esc did not close the form"
[ "$(temp 2)" = 120 ] || fail "the record left with Esc was written"

choose r q
wait_for "Quick File View" 5 || fail "quick look did not open"
[ "$(cols 6 16 3)" = " 70" ] || [ "$(cols 6 16 3)" = "70 " ] || fail "quick look does not show 70: '$(row 6)'"
keys Escape
wait_gone "Quick File View" 5

choose f e
wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open again"
keys F5
wait_for "Are you sure you want to delete this record?" 5 || fail "no question before deleting"
keys C
wait_gone "Are you sure you want to delete this record?" 5
[ "$(dates)" = "05-01-2024 01-02-2023 03-09-2024 " ] || fail "Cancel changed the log: $(dates)"
keys F5
wait_for "Are you sure you want to delete this record?" 5
keys Y
wait_for "Rec :    1 of    2" 5 || fail "after the delete the form does not show record 1 of 2"
[ "$(dates)" = "01-02-2023 03-09-2024 " ] || fail "the log after the delete: $(dates)"
keys Escape
wait_gone "Data Edit/Modify Form" 5
quit_program
echo "ok"
