#!/usr/bin/env bash
# A new user's first trip, in the real program in tmux (80 x 25): a new trip
# log, the data entry form dated today, a trip typed with its comments, PgDn
# to save; the log then holds exactly one 770-byte record with the typed
# values at their offsets, and the form offers record 2.
#   tests/e2e/dataentry.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

# The bytes of the log from an offset, as text.
bytes_at() { dd if="$dir/BASS.DBF" bs=1 skip="$1" count="$2" 2>/dev/null; }
int16_at() { od -A n -t d2 -j "$1" -N 2 "$dir/BASS.DBF" | tr -d ' '; }

start_shell
run_program
wait_for "Press any key" 10 && keys Enter
wait_for "F1=Help" 10 || fail "main screen did not appear"

keys M-f
wait_for "New trip log" 5 || fail "Alt+F did not open the File menu"
keys Down Down Down Enter
wait_for "Name of the new log" 5 || fail "the new trip log panel did not open"
keys BASS Enter
wait_for "BASS.DBF" 5 || fail "the new log did not become the current file"

keys M-f
wait_for "Log new trips" 5 || fail "Alt+F did not open the File menu"
keys Enter
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
today=$(date +%m-%d-%Y)
[ "$(cols 2 9 10)" = "$today" ] || fail "the form is not dated today ($today): '$(row 2)'"
[ "$(cols 25 3 27)" = "[ BASS.DBF     Rec :    1 ]" ] || fail "bottom line: '$(row 25)'"

keys Enter
for v in "Lake Fork" "Spring Open" "Bob" 68 7.2 Clear 75 29.92 Sunny Jig Black 14 Largemouth 6 4 5; do
  keys "$v" Enter
done
keys 20 PageDown
wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
keys "Fish on the north shore."
wait_for "Fish on the north shore." 5 || fail "the comments did not show"
keys PageDown
wait_for "Rec :    2" 5 || fail "the bottom line does not offer record 2"
[ "$(cols 2 9 10)" = "$today" ] || fail "the next form is not dated today: '$(row 2)'"

size=$(stat -c %s "$dir/BASS.DBF")
[ "$size" = 770 ] || fail "the log holds $size bytes, not one 770-byte record"
[ "$(bytes_at 0 10)" = "$today" ] || fail "TripDate: '$(bytes_at 0 10)'"
[ "$(bytes_at 10 9)" = "Lake Fork" ] || fail "Location: '$(bytes_at 10 9)'"
[ "$(int16_at 172)" = 68 ] || fail "WaterTemp: $(int16_at 172)"
[ "$(bytes_at 260 10)" = "Largemouth" ] || fail "Species: '$(bytes_at 260 10)'"
[ "$(int16_at 284)" = 6 ] || fail "LargestWeightLbs (5 lbs 20 oz carried): $(int16_at 284)"
[ "$(int16_at 286)" = 4 ] || fail "LargestWeightOz: $(int16_at 286)"
[ "$(bytes_at 314 24)" = "Fish on the north shore." ] || fail "Comments: '$(bytes_at 314 24)'"

keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the form"
keys Escape
if wait_for "Are you sure you want to quit?" 2; then keys Y; fi
wait_for 'READY$' 5 || fail "the program did not end"
[ "$(stat -c %s "$dir/BASS.DBF")" = 770 ] || fail "leaving the form changed the log"
echo "PASS: a first trip entered and saved in tmux"
