#!/usr/bin/env bash
# Two copies of Creelbox on one trip log, in two tmux sessions (80 x 25): in
# each round both type a trip of their own and PgDn saves them at the same
# moment. Afterwards the log holds every trip, each once, whole: the appends
# of the two copies never cover each other. Then one copy sorts a log of
# 5,000 trips, deletes a trip of it or writes an edited trip back while the
# other appends to it at the same moment: the appended trip is there, the
# change is made, no other trip is lost, changed or doubled, and neither copy
# is refused or counts trips that are not there.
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

# ---- a sort, a delete or an edit in copy b against an append in copy a
# Each round starts from a log of 5,000 trips T1 .. T5000 and brings a to the
# comments of a trip "Appended" and b to the key of its own change; both keys
# go at once. A kind is NAME_ready (b's screen up to the key), NAME_key,
# NAME_done (b's screen after it) and NAME_check (the log: fails or returns).
fresh_log() {
  perl -e 'for my $n (1 .. 5000) { my $r = pack("A10 A47", sprintf("05-%02d-2024", 1 + $n % 28), "T$n");
                                   print $r, "\0" x (770 - length $r) }' >"$log"
  cp "$log" "$dir/before"
}
# Every location of the log once, and the count of trips; $1 lists the
# locations that must be there besides "Appended", one a line.
each_once() {
  local doubled
  doubled=$(trip_locations "$log" | sort | uniq -c | awk '$1 != 1' | head -3)
  [ -z "$doubled" ] || fail "$1: trips doubled: $doubled"
  [ "$(trip_locations "$log" | grep -vx Appended | sort)" = "$(echo "$2" | sort)" ] ||
    fail "$1: trips lost or changed: $(diff <(echo "$2" | sort) <(trip_locations "$log" | grep -vx Appended | sort) | grep '^[<>]' | head -3 | paste -sd' ')"
  trip_locations "$log" | grep -qx Appended || fail "$1: the appended trip is lost"
  [ $(($(stat -c %s "$log") % 770)) = 0 ] || fail "$1: the log is not whole trips"
}
all_trips=$(seq 1 5000 | sed 's/^/T/')

sort_ready() {
  choose r s
  wait_for "Sort on key number" 5 || fail "the sort panel did not open"
  t send-keys -t b C-y 1 Tab C-y 2
  sleep 0.2
}
sort_key() { echo Enter; }
sort_done() {
  wait_for "trips sorted by" 30 || fail "the sort did not finish"
  has "5000 trips sorted by" || has "5001 trips sorted by" || fail "the sort names neither 5000 nor 5001 trips"
  t send-keys -t b Enter
}
sort_check() { each_once "sort against an append" "$all_trips"; }

# F5 and Yes on the edit form take T1 out; the other trips are then sorted
# by date (the appended trip, of today, is the latest of them all).
delete_ready() {
  choose f e
  wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
  t send-keys -t b F5
  wait_for "Are you sure you want to delete this record?" 5 || fail "F5 did not ask before deleting"
}
delete_key() { echo Y; }
delete_done() {
  wait_gone "Are you sure you want to delete this record?" 30 || fail "the delete did not finish"
  # T1 was dated 05-02; the first of the trips sorted by date is T28.
  wait_for "Location  T28 " 5 || fail "the form does not show the first trip by date after the delete"
  has "Rec :    1 of 4999" || has "Rec :    1 of 5000" || fail "the form counts neither 4999 nor 5000 trips"
  keys Escape
}
delete_check() {
  each_once "delete against an append" "$(echo "$all_trips" | grep -vx T1)"
  perl -e 'local $/ = \770; my $last = "";
           while (<STDIN>) { my ($m, $d, $y) = unpack "A2 x A2 x A4", $_; my $k = "$y$m$d";
                             exit 1 if $k lt $last; $last = $k }' <"$log" ||
    fail "delete against an append: the trips are not in date order"
}

# The first trip's water temperature set to 70 and written back by PgDn.
edit_ready() {
  choose f e
  wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
  wait_for "Rec :    1 of 5000" 5 || fail "the edit form is not on the first of 5000 trips"
  t send-keys -t b Tab Tab Tab Tab C-y 70
  sleep 0.2
}
edit_key() { echo PageDown; }
edit_done() {
  wait_for "Rec :    2 of" 5 || fail "PgDn did not write the trip back and page on"
  has "Rec :    2 of 5000" || has "Rec :    2 of 5001" || fail "the form counts neither 5000 nor 5001 trips"
  keys Escape
}
edit_check() {
  each_once "edit against an append" "$all_trips"
  [ "$(trip_locations "$log" | tail -1)" = Appended ] || fail "edit against an append: the appended trip is not the last"
  [ "$(od -An -tu2 -j172 -N2 "$log" | tr -d ' ')" = 70 ] || fail "edit against an append: the edit is lost"
  cmp -s <(head -c $((5000 * 770)) "$log" | tail -c +771) <(tail -c +771 "$dir/before") ||
    fail "edit against an append: the trips after the first changed"
}

for kind in sort delete edit; do
  fresh_log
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
  "${kind}_ready"
  t send-keys -t b "$(${kind}_key)" \; send-keys -t a PageDown
  "${kind}_done"
  SESSION=a
  wait_gone "Save Record/Advance" 30 || fail "$kind against an append: the append did not finish"
  has "Another Creelbox is using" && fail "$kind against an append: the append was refused"
  has "not saved" && fail "$kind against an append: the trip was not saved"
  for SESSION in b a; do
    has "Another Creelbox is using" && fail "$kind against an append: copy $SESSION was refused"
    keys Escape
    wait_for "F1=Help" 5 || fail "Esc did not leave the form"
    quit_program
  done
  "${kind}_check"
  t kill-server 2>/dev/null
  sleep 0.3
done
echo "PASS: $rounds rounds of two copies saving at once: all $((1 + 2 * rounds)) trips in the log, each once; a sort, a delete and an edit against an append lose nothing"
