#!/usr/bin/env bash
# A new user in a real terminal (tmux, 80 x 25): the first start makes the
# settings file, a new trip log is named and saved, a restart shows it again
# once it holds a trip, an existing log is picked whatever the case of its
# extension, the shell escape comes back to a rebuilt main screen, and
# quitting asks first.
#   tests/e2e/triplog.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

mkdir "$dir/home" "$dir/logs"
logs="$dir/logs"

start_shell "$logs" "$dir/home" SHELL=/bin/sh

start_creelbox
[ "$(stat -c %s "$logs/DBFV18.OVL")" = 168 ] || fail "first start did not make a 168-byte DBFV18.OVL"
[ "$(row 23 | cut -c3-28)" = "Current File : None Loaded" ] || fail "row 23: '$(row 23)'"
[ "$(row 22 | cut -c3-30)" = "    Location : None Selected" ] || fail "row 22: '$(row 22)'"

choose f n
wait_for "Name of the new log:" 5 || fail "the new trip log panel did not open"
t send-keys -t e2e bass Enter
wait_for "Current File : $logs/BASS.DBF" 5 || fail "BASS did not become the current file"
choose f s
wait_for "Saving Configuration....." 5 || fail "no saving window"
wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
[ "$(stat -c %s "$logs/DBFV18.OVL")" = 178 ] || fail "the saved settings are not 178 bytes"
quit_program

# A log kept in the settings comes back when it is there (here: as if its
# first trip had been entered).
head -c 770 /dev/zero >"$logs/BASS.DBF"
start_creelbox
wait_for "Current File : $logs/BASS.DBF" 5 || fail "the saved trip log is not shown after a restart"

head -c 770 /dev/zero >"$logs/lake.Dbf"
choose f o
wait_for "File Directory" 5 || fail "the file picker did not open"
wait_for "lake.Dbf" 5 || fail "a log with a lower-case extension is not listed"
t send-keys -t e2e Down Enter  # below BASS.DBF
wait_for "Current File : $logs/lake.Dbf" 5 || fail "picking lake.Dbf did not make it current"

choose x s
wait_for "Type EXIT to return to Creelbox" 5 || fail "the shell banner did not appear"
t send-keys -t e2e "echo shell-was-here" Enter
wait_for "shell-was-here" 5 || fail "the shell did not run"
t send-keys -t e2e EXIT Enter
wait_for "F1=Help" 5 || fail "the main screen was not rebuilt after EXIT"
wait_for "Current File : $logs/lake.Dbf" 5 || fail "status line missing after the shell"

t send-keys -t e2e Escape
wait_for "Are you sure you want to quit?" 5 || fail "Esc did not ask before quitting"
t send-keys -t e2e n
wait_gone "Are you sure you want to quit?" 5 || fail "No did not close the question"
wait_for "F1=Help" 5 || fail "No did not rebuild the main screen"
quit_program
echo "PASS: first start, new log, save, restart, open, shell and quit in tmux"
