#!/usr/bin/env bash
# Two copies of Creelbox on one trip log, in two tmux sessions (80 x 25): in
# each round both type a trip of their own and PgDn saves them at the same
# moment. Afterwards the log holds every trip, each once, whole: the appends
# of the two copies never cover each other.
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
echo "PASS: $rounds rounds of two copies saving at once: all $((1 + 2 * rounds)) trips in the log, each once"
