#!/usr/bin/env bash
# A name typed into the file picker is the name used, in the real program in
# tmux (80 x 25): File > Open starts in the name field with the cursor shown,
# OTHER.DBF typed opens OTHER.DBF (not the ED.DBF its letters would pick from
# the list); an export typed as "sorted" writes sorted.CSV beside stab.csv,
# and Enter alone on "Replace it?" keeps an existing file.
#   tests/e2e/typedname.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

for name in ED OTHER; do trip_number 06-21-1990 280 3 >"$dir/$name.DBF"; done
echo "keep me" >"$dir/stab.csv"

start_shell
start_creelbox

choose f o
wait_for "File Directory" 5 || fail "the file picker did not open"
# The picker's frame is at screen row 3, column 11: the name field's first
# place is row 5, column 25 (tmux counts from 0).
[ "$(t display -p -t e2e '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "1 4 24" ] ||
  fail "the cursor is not shown in the name field: $(t display -p -t e2e '#{cursor_flag} #{cursor_y} #{cursor_x}')"
t send-keys -t e2e -l "OTHER.DBF"
keys Enter
wait_gone "File Directory" 5 || fail "the picker did not take OTHER.DBF"
wait_for "Current File : $dir/OTHER.DBF" 5 || fail "typing OTHER.DBF did not open OTHER.DBF"

choose f x
wait_for "Export to CSV" 5 || fail "the export's file picker did not open"
t send-keys -t e2e -l "sorted"
keys Enter
wait_for '1 trip written to "sorted.CSV"' 5 || fail "the export did not write sorted.CSV"
keys Enter
wait_gone "trip written" 5 || fail "the message did not close"
[ "$(cat "$dir/stab.csv")" = "keep me" ] || fail "stab.csv was written over"

choose f x
wait_for "Export to CSV" 5 || fail "the export's file picker did not open"
keys Down  # sorted.CSV, stab.csv: the second
keys Enter
wait_for 'File "stab.csv" exists. Replace it?' 5 || fail "no question before replacing stab.csv"
keys Enter
wait_for "Export to CSV" 5 || fail "Enter on the question did not go back to the picker"
keys Escape
wait_gone "Export to CSV" 5 || fail "Esc did not leave the picker"
[ "$(cat "$dir/stab.csv")" = "keep me" ] || fail "Enter alone on Replace it? replaced stab.csv"

quit_program
echo "PASS: typed names in the file picker, and No first on Replace it?"
