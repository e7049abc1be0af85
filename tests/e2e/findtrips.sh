#!/usr/bin/env bash
# Finding trips as a new user would, in the real program in tmux (80 x 25):
# a generated log of 240 trips (Lake Fork every fifth, a month each in turn),
# Review > Find trips with "Location contains Lake Fork" and "Date month is
# June" lists the 4 trips found, Enter opens the first in the quick view and
# PgDn moves on to the next one found, and P prints the four (two pages) to
# the CREELBOX_PRINTER file.
#   tests/e2e/findtrips.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

out="$dir/printer.txt"
log="$dir/LAKE.DBF"
for ((i = 0; i < 240; i++)); do
  where="Toledo Bend"
  ((i % 5 == 0)) && where="Lake Fork"
  trip "$(printf '%02d-%02d-2020' $((i % 12 + 1)) $((i % 28 + 1)))" "$where" $((i % 10))
done >"$log"

start_shell "$dir" "$dir" "CREELBOX_PRINTER=$(printf '%q' "$out")"
start_creelbox
open_log LAKE.DBF
wait_for "LAKE.DBF" 5 || fail "the log did not become the current file"

choose r f
wait_for "Find the trips that meet" 5 || fail "Review > Find trips did not open its panel"
keys L Tab Tab
t send-keys -t "$SESSION" -l "Lake Fork"
keys Tab Tab D Tab Space Tab
t send-keys -t "$SESSION" -l "June"
wait_for "June" 5 || fail "June was not typed"
wait_for "1. Location" 5 || fail "the letter L did not choose Location"
wait_for "month is" 5 || fail "Space on the test did not choose month is"
keys Enter
# Trips 6, 66, 126 and 186 (from 1): Lake Fork, in June.
wait_for "[ LAKE.DBF: 4 of 240 trips ]" 5 || fail "the list does not show 4 of 240 trips"
wait_for "06-06-2020 Lake Fork" 5 || fail "the first trip found is not listed"
has "    186 06-18-2020 Lake Fork" || fail "the last trip found is not listed"

keys Enter
wait_for "Quick File View" 5 || fail "Enter did not open the quick view"
wait_for "Found 1 of 4" 5 || fail "the quick view does not say which trip found it shows"
wait_for "Rec :    6 of  240" 5 || fail "the quick view does not show trip 6"
keys PageDown
wait_for "Found 2 of 4" 5 || fail "PgDn did not move to the next trip found"
wait_for "Rec :   66 of  240" 5 || fail "PgDn did not show trip 66"
keys Escape
wait_gone "Quick File View" 5 || fail "Esc did not leave the quick view"
wait_for "4 of 240 trips" 5 || fail "Esc did not come back to the list"

keys p
wait_for "Printed to $out" 10 || fail "P did not print the trips found to the printer file"
keys Enter
feeds=$(tr -cd '\f' <"$out" | wc -c)
[ "$feeds" -eq 2 ] || fail "the printout of 4 trips has $feeds pages, not 2"
grep -q "Rec:   4 of   4" "$out" || fail "the printout does not number the trips found 1 to 4"
[ "$(grep -c 'Location: Lake Fork' "$out")" -eq 4 ] || fail "the printout does not hold the 4 trips"
grep -q "Toledo Bend" "$out" && fail "the printout holds a trip that was not found"

keys Escape
wait_for "Find the trips that meet" 5 || fail "Esc did not go back to the panel"
keys Escape
wait_gone "Find the trips that meet" 5 || fail "Esc did not leave the panel"
quit_program
echo "PASS: Lake Fork in June found, viewed and printed"
