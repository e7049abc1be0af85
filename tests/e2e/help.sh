#!/usr/bin/env bash
# The real program in tmux (80 x 25) as a new user meets its help: the two
# opening screens, F1 on the main screen and on a menu item, the general help
# of Guides > Help index paged with PgDn, closed with Esc and with a click on
# "< Ok >".
#   tests/e2e/help.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

# Row and column (1-based) of the last place the screen shows $1.
locate() {
  screen_text | awk -v s="$1" '{ i = index($0, s); if (i) { r = NR; c = i } } END { print r, c }'
}

start_shell

# The opening screens go after three seconds by themselves.
start=$(date +%s%N)
run_program
wait_for "The angler's trip log" 5 || fail "no title screen"
wait_for "Welcome aboard!" 2 || fail "no greeting over the title screen"
has "████" || fail "the title is not drawn in block characters"
wait_for "F1=Help" 6 || fail "the opening screens did not give way to the main screen"
elapsed=$((($(date +%s%N) - start) / 1000000))
((elapsed >= 2500)) || fail "the opening screens went after only $elapsed ms"
has "Welcome aboard!" && fail "the greeting is still on the main screen"

# F1 with nothing highlighted: how to reach the menus, the first help a new
# user reads.
t send-keys -t e2e F1
wait_for "Getting around Creelbox" 3 || fail "F1 on the main screen showed no help"
has "Alt or F12" || fail "the first help does not say how to reach the menus"
has "< Ok >" || fail "no Ok button"
t send-keys -t e2e Escape
wait_gone "Getting around Creelbox" 3 || fail "Esc did not close the help"

# F1 on a highlighted menu item shows that item's help.
t send-keys -t e2e F12
sleep 0.3
t send-keys -t e2e Down
sleep 0.3
t send-keys -t e2e F1
wait_for "Opens the trip form on a fresh record" 3 || fail "F1 on File > Log new trips"
t send-keys -t e2e Enter
wait_gone "Opens the trip form on a fresh record" 3 || fail "Enter did not close the help"
t send-keys -t e2e Escape
sleep 0.3

# Guides > Help index: the general help, long enough to page.
t send-keys -t e2e M-g
wait_for "Help index" 3 || fail "the Guides menu did not open"
read -r r c < <(locate "Help index")
click "$r" "$c"
wait_for "Welcome to Creelbox" 3 || fail "Help index showed no general help"
has ", PgDn" || fail "no paging hint at the top of the general help"
t send-keys -t e2e PageDown
sleep 0.3
has "Welcome to Creelbox" && fail "PgDn did not page"
has ", PgUp, PgDn" || fail "no paging hint in the middle of the text"
t send-keys -t e2e C-End
wait_for "Tight lines!" 3 || fail "Ctrl-End did not reach the end"
read -r r c < <(locate "< Ok >")
click "$r" "$((c + 2))"
wait_gone "Tight lines!" 3 || fail "a click on < Ok > did not close the help"
has "F1=Help" || fail "the main screen is not back"

quit_program
echo "PASS: opening screens, F1, Help index paging, Esc and the Ok button in tmux"
