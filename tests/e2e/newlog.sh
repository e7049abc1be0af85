#!/usr/bin/env bash
# A new trip log kept through a restart before its first trip, in the real
# program in tmux (80 x 25): File > New trip log BASS, Save settings, quit;
# started again, BASS.DBF is the current file although no file is made yet,
# and the first trip saved makes it.
#   tests/e2e/newlog.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
start_creelbox
choose f n
wait_for "Name of the new log" 5 || fail "the new trip log panel did not open"
keys BASS Enter
wait_for "Current File : $dir/BASS.DBF" 5 || fail "BASS.DBF did not become the current file"
choose f s
wait_for "Saving Configuration....." 5 || fail "no saving window"
wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
quit_program
[ -e "$dir/BASS.DBF" ] && fail "the new log was made before its first trip"

start_creelbox
wait_for "Current File : $dir/BASS.DBF" 5 || fail "the new log was forgotten after a restart"
choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
keys PageDown
wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
keys PageDown
wait_for "Rec :    2" 5 || fail "the first trip was not saved"
keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the form"
[ "$(stat -c %s "$dir/BASS.DBF")" = 770 ] || fail "BASS.DBF does not hold the one trip"
quit_program
echo "PASS: a new log saved in the settings before its first trip comes back"
