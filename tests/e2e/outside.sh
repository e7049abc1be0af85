#!/usr/bin/env bash
# Trip logs changed from outside while Creelbox has them open, in the real
# program in tmux (80 x 25): a log removed or moved away in another shell
# while trips are being entered is made again at its name to hold the next
# trip, and the user is told; the moved file is left as it was.
#   tests/e2e/outside.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

log="$dir/BASS.DBF"

# Opens BASS.DBF (three trips), starts Log new trips and brings a trip with
# location $1 to the key that saves it.
bring_trip_to_save() {
  { trip 06-01-2024 One; trip 06-02-2024 Two; trip 06-03-2024 Three; } >"$log"
  open_log BASS.DBF
  choose f l
  wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
  wait_for "Rec :    4" 5 || fail "the form does not offer record 4"
  t send-keys -t "$SESSION" Enter
  t send-keys -t "$SESSION" -l "$1"
  t send-keys -t "$SESSION" PageDown
  wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
}

# The trip saved after the log went from outside (rm, or mv to BASS.BAK).
for how in rm mv; do
  rm -f "$log" "$dir/BASS.BAK"
  start_shell
  start_creelbox
  bring_trip_to_save "After $how"
  if [ $how = rm ]; then rm "$log"; else mv "$log" "$dir/BASS.BAK"; fi
  t send-keys -t "$SESSION" PageDown
  wait_for "BASS.DBF was removed; it now holds this trip" 5 ||
    fail "$how: the save did not say the log was made again"
  [ "$(trip_locations "$log")" = "After $how" ] ||
    fail "$how: BASS.DBF holds '$(trip_locations "$log" 2>&1)', not the trip"
  if [ $how = mv ]; then
    [ "$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')" = "One Two Three " ] ||
      fail "mv: BASS.BAK changed: '$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')'"
  fi
  t send-keys -t "$SESSION" Enter
  wait_for "Rec :    2" 5 || fail "$how: the form does not offer record 2 of the new log"
  t send-keys -t "$SESSION" Escape
  wait_for "Current File :" 5 || fail "$how: Esc did not leave the form"
  quit_program
  t kill-server
done
# An edited trip is not written into a log moved away meanwhile: its record
# numbers belong to the file that was opened.
rm -f "$log" "$dir/BASS.BAK"
{ trip 06-01-2024 One; trip 06-02-2024 Two; } >"$log"
start_shell
start_creelbox
open_log BASS.DBF
choose f e
wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
mv "$log" "$dir/BASS.BAK"
t send-keys -t "$SESSION" -l "Moved"
t send-keys -t "$SESSION" PageDown
wait_for "Record 1 not saved: \"BASS.DBF\" was removed or replaced from outside" 5 ||
  fail "edit: the write-back into the moved log was not refused"
[ "$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')" = "One Two " ] ||
  fail "edit: the moved log changed: '$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')'"
[ ! -e "$log" ] || fail "edit: a BASS.DBF was made"
t send-keys -t "$SESSION" Enter Escape
wait_for "Current File :" 5 || fail "edit: Esc did not leave the form"
quit_program
t kill-server

echo "PASS: a log removed or moved from outside is made again for the next trip, and no edit goes into it"
