#!/usr/bin/env bash
# Two copies of Creelbox on one trip log, in two tmux sessions (80 x 25): in
# each round both type a trip of their own and PgDn saves them at the same
# moment. Afterwards the log holds every trip, each once, whole: the appends
# of the two copies never cover each other. Then one copy sorts a log
# of 5,000 trips while the other appends to it at the
# same moment: the appended trip is in the sorted log, and no other trip is
# lost or doubled.
#   tests/e2e/race.sh path/to/creelbox
# CREELBOX_RACE_ROUNDS sets the number of rounds (20 by default).
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"
rounds=${CREELBOX_RACE_ROUNDS:-20}
log="$dir/BASS.DBF"
trips() { echo $(($(stat -c %s "$log") / 770)); }

trip 05-01-2024 "Seed" >"$log"
for SESSION in a b; do
  start_shell "$dir" "$dir" SHELL=/bin/true
  start_creelbox
  open_log ""
  wait_for "Current File : $log" 5 || fail "BASS.DBF did not become the current file"
  choose f l
  wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
done

both() { t send-keys -t a "$@" \; send-keys -t b "$@"; }
for ((n = 1; n <= rounds; n++)); do
  # Each copy's trip: the date stays, its own location, on to the comments.
  for SESSION in a b; do
    wait_gone "Save Record/Advance" 5 || fail "round $n: the form did not come back after the save"
    t send-keys -t "$SESSION" Enter
    t send-keys -t "$SESSION" -l "$SESSION$n"
    t send-keys -t "$SESSION" PageDown
  done
  for SESSION in a b; do
    wait_for "Save Record/Advance" 5 || fail "round $n: PgDn did not move on to the comments"
  done
  both PageDown
  for ((i = 0; i < 50 && $(trips) < 1 + 2 * n; i++)); do sleep 0.1; done
  [ "$(trips)" = $((1 + 2 * n)) ] || { SESSION=a; fail "round $n: $(trips) trips in the log, not $((1 + 2 * n))"; }
done

for SESSION in a b; do
  wait_gone "Save Record/Advance" 5 || fail "the form did not come back after the last save"
  has "Another Creelbox is using" && fail "a save was refused"
  keys Escape
  wait_for "F1=Help" 5 || fail "Esc did not leave the form"
  quit_program
done

size=$(stat -c %s "$log")
[ $((size % 770)) = 0 ] || fail "the log is $size bytes, not a whole number of trips"
expected=$({ echo Seed; for ((n = 1; n <= rounds; n++)); do echo "a$n"; echo "b$n"; done; } | sort)
found=$(trip_locations "$log" | sort)
[ "$found" = "$expected" ] || fail "the log does not hold each trip once: $(diff <(echo "$expected") <(echo "$found") | grep '^[<>]' | head -5 | paste -sd' ')"
t kill-server 2>/dev/null
sleep 0.3

# ---- a sort in one copy against an append in the other
perl -e 'for my $n (1 .. 5000) { my $r = pack("A10 A47", sprintf("05-%02d-2024", 1 + $n % 28), "T$n");
                                 print $r, "\0" x (770 - length $r) }' >"$log"
for SESSION in a b; do
  start_shell "$dir" "$dir" SHELL=/bin/true
  start_creelbox
  open_log ""
  wait_for "Current File : $log" 5 || fail "BASS.DBF did not become the current file"
done
SESSION=a
choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
t send-keys -t a Enter
t send-keys -t a -l "Appended"
t send-keys -t a PageDown
wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
SESSION=b
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open"
t send-keys -t b C-y 1 Tab C-y 2
sleep 0.2
t send-keys -t b Enter \; send-keys -t a PageDown
SESSION=b
wait_for "trips sorted by" 30 || fail "the sort did not finish"
t send-keys -t b Enter
SESSION=a
wait_gone "Save Record/Advance" 30 || fail "the append did not finish"
has "Another Creelbox is using" && fail "the append was refused"
found=$(trip_locations "$log" | sort | uniq -c | awk '$1 != 1' | head -3)
[ -z "$found" ] || fail "sort against an append: trips doubled: $found"
[ "$(trip_locations "$log" | wc -l)" = 5001 ] || fail "sort against an append: $(trip_locations "$log" | wc -l) trips, not 5001"
trip_locations "$log" | grep -qx Appended || fail "sort against an append: the appended trip is lost"
keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the form"
quit_program
SESSION=b
quit_program
echo "PASS: $rounds rounds of two copies saving at once: all $((1 + 2 * rounds)) trips in the log, each once; a sort against an append loses nothing"
