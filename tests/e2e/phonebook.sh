#!/usr/bin/env bash
# A new user's telephone directory, in the real program in tmux (80 x 25):
# three contacts added, listed in all four column sets, sorted by name, one
# changed and one deleted; after a restart the list shows the directory as it
# was left, and DBFV3.OVL in the start directory holds exactly those entries.
#   tests/e2e/phonebook.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

book="$dir/DBFV3.OVL"
name_of() { dd if="$book" bs=1 skip=$((($1 - 1) * 183)) count=25 2>/dev/null | sed 's/ *$//'; }
entries() { echo $(($(stat -c %s "$book") / 183)); }
phone_menu() {
  keys M-h
  wait_for "Add contacts" 5 || fail "Alt+H did not open the Phone menu"
  keys "$1" Enter
}
# One card: its fields in tab order, then PgDn to save it.
card() {
  local v
  for v in "$@"; do keys "$v" Enter; done
  keys PageDown
}

start_shell
start_creelbox

phone_menu a
wait_for "Add Name / Address / Telephone" 5 || fail "Add contacts did not open the card"
wait_for "Rec:    1" 5 || fail "the first card is not record 1"
card "Walker Guide Service" "4 Dock Rd" "Lake Fork" TX 75440 9035550101 9035550111 "Bass guide, March to May"
wait_for "Rec:    2" 5 || fail "PgDn did not save the first card"
card "Miller Tackle" "88 Main St" Emory TX 75440 9035550202 9035550222 "Live bait"
wait_for "Rec:    3" 5 || fail "PgDn did not save the second card"
card "Adams Marina" "1 Harbor Way" Quitman TX 75783 9035550303 9035550333 "Boat ramp and fuel"
wait_for "Rec:    4" 5 || fail "PgDn did not save the third card"
keys Escape
wait_gone "Add Name / Address / Telephone" 5 || fail "Esc did not leave the card"
[ "$(entries)" = 3 ] || fail "the directory holds $(entries) entries, not 3"

phone_menu l
wait_for "Creelbox Telephone Directory" 5 || fail "List contacts did not open the list"
[ "$(cols 4 4 45)" = "   1  Walker Guide Service       903-555-0101" ] || fail "first line: '$(row 4)'"
[ "$(cols 6 10 12)" = "Adams Marina" ] || fail "third line: '$(row 6)'"
keys Right
wait_for "4 Dock Rd" 5 || fail "Right did not show the addresses"
keys Right
wait_for "Quitman" 5 || fail "a second Right did not show the cities"
has "75783" || fail "the city view has no zip"
keys Right
wait_for "Boat ramp and fuel" 5 || fail "a third Right did not show the comments"
keys Right
sleep 0.3
has "Boat ramp and fuel" || fail "a fourth Right left the comments view"
keys Escape
wait_gone "Creelbox Telephone Directory" 5 || fail "Esc did not close the list"

phone_menu s
sleep 0.5
wait_for "F1=Help" 5 || fail "the sort did not come back to the main screen"
[ "$(name_of 1)/$(name_of 2)/$(name_of 3)" = "Adams Marina/Miller Tackle/Walker Guide Service" ] ||
  fail "not sorted by name: $(name_of 1)/$(name_of 2)/$(name_of 3)"

phone_menu c
wait_for "Modify Name / Address / Telephone" 5 || fail "Change or delete contacts did not open the card"
wait_for "Rec:    1 of    3" 5 || fail "the first card is not 1 of 3"
keys "Adams Marina & Bait" PageDown
wait_for "Rec:    2 of    3" 5 || fail "PgDn did not save and move to the second card"
wait_for "Miller Tackle" 5 || fail "the second card is not Miller Tackle"
keys M-d
wait_for "Are you sure you want to delete this record?" 5 || fail "Alt+D did not ask before deleting"
keys y
wait_for "Rec:    2 of    2" 5 || fail "after the deletion the card is not 2 of 2"
wait_for "Walker Guide Service" 5 || fail "the card after the deletion is not Walker"
keys Escape
wait_gone "Modify Name / Address / Telephone" 5 || fail "Esc did not leave the card"
[ "$(entries)" = 2 ] || fail "the directory holds $(entries) entries after the deletion"
[ "$(name_of 1)/$(name_of 2)" = "Adams Marina & Bait/Walker Guide Service" ] ||
  fail "after change and delete: $(name_of 1)/$(name_of 2)"
ls "$dir" | grep -q "new-" && fail "a scratch file was left beside the directory"

quit_program
start_creelbox
phone_menu l
wait_for "Creelbox Telephone Directory" 5 || fail "List contacts did not open after the restart"
[ "$(cols 4 4 25)" = "   1  Adams Marina & Bait" ] || fail "after restart, line 1: '$(row 4)'"
[ "$(cols 5 4 26)" = "   2  Walker Guide Service" ] || fail "after restart, line 2: '$(row 5)'"
[ -z "$(cols 6 4 75 | tr -d ' ')" ] || fail "after restart, a third line: '$(row 6)'"
keys Escape
wait_gone "Creelbox Telephone Directory" 5 || fail "Esc did not close the list"
quit_program
echo "PASS: three contacts added, listed, sorted, changed and deleted, kept over a restart"
