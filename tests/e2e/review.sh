#!/usr/bin/env bash
# Reviewing a log as a new user would, in the real program in tmux (80 x 25):
# three trips entered on the form, then Review > Quick look pages through
# them (PgUp on the first shows the last, F10 without a fishing spot gives the
# chart's message and comes back), and Review > Catch summary totals them.
#   tests/e2e/review.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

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
for n in 1 2 3; do
  # The date stays; Lake n; twelve fields on to the fish caught: 1n.
  keys Enter "Lake $n" Enter
  for _ in {1..12}; do keys Enter; done
  keys 1$n PageDown
  wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments of trip $n"
  keys "Trip $n went well."
  keys PageDown
  wait_for "Rec :    $((n + 1))" 5 || fail "trip $n was not saved"
done
keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the form"

keys M-r
wait_for "Quick look at trips" 5 || fail "Alt+R did not open the Review menu"
keys q Enter
wait_for "Quick File View" 5 || fail "the quick view did not open"
has "[ BASS.DBF     Rec :    1 of    3 ]" || fail "bottom line of the first trip"
has "Trip 1 went well." || fail "the first trip's comments are not shown"
has "Lake 1" || fail "the first trip's location is not shown"
keys PageUp
wait_for "Rec :    3 of    3" 5 || fail "PgUp on the first trip did not show the last"
has "Trip 3 went well." || fail "the last trip's comments are not shown"
keys PageDown
wait_for "Rec :    1 of    3" 5 || fail "PgDn on the last trip did not show the first"
keys End F10
wait_for "You Must First Select a Geographic Location" 5 || fail "F10 without a fishing spot did not say so"
keys Enter
wait_for "Rec :    3 of    3" 5 || fail "the view did not come back to the same trip after the chart"
keys Escape
wait_gone "Quick File View" 5 || fail "Esc did not leave the quick view"

keys M-r
wait_for "Catch summary" 5 || fail "Alt+R did not open the Review menu"
keys c Enter
wait_for "Creelbox File Summary" 5 || fail "the file summary did not open"
has "Number of Trips :  3" || fail "the summary does not count three trips"
has "File Summary Status Sheet for BASS.DBF" || fail "the summary does not name the log"
has "Total Fish Caught :  36" || fail "the summary does not total the fish (11 + 12 + 13)"
keys x
wait_gone "Creelbox File Summary" 5 || fail "a key did not close the summary"

quit_program
echo "PASS: three trips paged in the quick view and totalled in the summary"
