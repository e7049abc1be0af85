#!/usr/bin/env bash
# A bracketed paste in a real terminal is typed into the field: its line
# break is a blank, never Enter, so the panel stays open on what was pasted.
#   tests/e2e/paste.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
start_creelbox
choose f n
wait_for "Name of the new log:" 5 || fail "the new trip log panel did not open"
t set-buffer -b clip $'FO\nRK'
t paste-buffer -p -b clip -t "$SESSION"
wait_for "FO RK" 5 || fail "the pasted text is not in the field with a blank for its line break"
has "Name of the new log:" || fail "the pasted line break acted as Enter"
keys Escape
wait_gone "Name of the new log:" 5 || fail "Esc did not close the panel"
has "None Loaded" || fail "a log was chosen from the paste"
quit_program
echo "PASS: a paste is typed into the field and its line break is not Enter"
