#!/usr/bin/env bash
# The current file through a restart, as a new user meets it in tmux: a log
# whose full path is longer than the settings' 64 characters is kept relative
# to the start directory, comes back after a restart and takes the next trip;
# a log too deep even for that is not kept (the user is told) and after a
# restart none is loaded, and entering a trip then makes no stray file.
#   tests/e2e/settingspath.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_dir="$dir/start"
near=$(printf 'n%.0s' {1..30})  # full path over 64 characters, relative 39
d1=$(printf 'd%.0s' {1..31})
d2=$(printf 'e%.0s' {1..31})
deep="$d1/$d2"  # relative 72 characters: does not fit
mkdir -p "$start_dir/$near" "$start_dir/$deep" "$dir/home"
head -c 770 /dev/zero >"$start_dir/$near/LAKE.DBF"
head -c 770 /dev/zero >"$start_dir/$deep/DEEP.DBF"
count_logs() { find "$dir" -iname '*.DBF' | wc -l; }

# Types a name into the file picker (the start directory lists no log, so
# the name field has the focus).
open_log() {
  choose f o
  wait_for "File Directory" 5 || fail "the file picker did not open"
  t send-keys -t e2e -l "$1"
  keys Enter
  wait_gone "File Directory" 5 || fail "the picker did not take $1"
}
save_settings() {
  choose f s
  wait_for "Saving Configuration....." 5 || fail "no saving window"
  wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
}

start_shell "$start_dir" "$dir/home"
start_creelbox
open_log "$near/LAKE.DBF"
wait_for "Current File : $start_dir/nnnn" 5 || fail "LAKE.DBF did not become the current file"
save_settings
[ "$(dd if="$start_dir/DBFV18.OVL" bs=1 skip=10 count=39 2>/dev/null)" = "$near/LAKE.DBF" ] ||
  fail "the settings do not keep the log relative to the start directory"
quit_program

start_creelbox
wait_for "Current File : $start_dir/nnnn" 5 || fail "the kept log is not current after a restart"
choose f l
wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
keys PageDown
wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
keys PageDown
wait_for "Rec :    3" 5 || fail "the trip was not saved as record 2"
keys Escape
wait_for "F1=Help" 5 || fail "Esc did not leave the form"
[ "$(stat -c %s "$start_dir/$near/LAKE.DBF")" = 1540 ] || fail "the trip did not go to LAKE.DBF"
[ "$(count_logs)" = 2 ] || fail "a stray log was made: $(find "$dir" -iname '*.DBF')"

# Down two directories by patterns typed into the picker's name field, then
# Enter on the one log listed.
choose f o
wait_for "File Directory" 5 || fail "the file picker did not open"
t send-keys -t e2e -l "$d1/*.DBF"
keys Enter
sleep 0.3
t send-keys -t e2e -l "$d2/*.DBF"
keys Enter
wait_for "DEEP.DBF" 5 || fail "the picker did not list DEEP.DBF"
keys Enter
wait_gone "File Directory" 5 || fail "the picker did not take DEEP.DBF"
wait_for "Current File : $start_dir/dddd" 5 || fail "DEEP.DBF did not become the current file"
choose f s
wait_for "Current file not saved: its path is over 64 characters" 5 ||
  fail "saving a path that does not fit was not said"
keys Enter
wait_gone "Current file not saved" 5 || fail "the message stayed"
quit_program

start_creelbox
wait_for "Current File : None Loaded" 5 || fail "a log that was not kept is shown after a restart"
choose f l
wait_for "You Must First Open or Create a New Data File" 5 || fail "data entry ran without a log"
keys Enter
[ "$(count_logs)" = 2 ] || fail "a stray log was made: $(find "$dir" -iname '*.DBF')"
quit_program
echo "PASS: the current file through a restart: kept relative, never cut, never made"
