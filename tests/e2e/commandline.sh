#!/usr/bin/env bash
# `creelbox LOG.DBF` in a real terminal starts with that log as the current
# file (an existing log, and a new one that the first trip will create); a
# name that is no trip log is refused before the screen is taken over.
#   tests/e2e/commandline.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

mkdir "$dir/logs"
logs="$dir/logs"
trip 06-21-1990 "Lake Fork" 3 >"$logs/SPRING.DBF"
start_shell "$logs"

# Starts the program with the arguments $@ (quoted for the shell).
run_with() {
  t send-keys -t "$SESSION" -l "$(printf '%q ' "$bin" "$@")"
  t send-keys -t "$SESSION" Enter
}

run_with SPRING.DBF
wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
wait_for "Current File : $logs/SPRING.DBF" 10 || fail "SPRING.DBF is not the current file"
choose r q
wait_for "Lake Fork" 5 || fail "the quick look does not show the log's trip"
keys Escape
wait_gone "Quick File View" 5 || fail "the quick look did not close"
quit_program

run_with "$logs/NEW.DBF"
wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
wait_for "Current File : $logs/NEW.DBF" 10 || fail "a new log is not the current file"
[ -e "$logs/NEW.DBF" ] && fail "the new log was made before a trip was saved"
quit_program

t send-keys -t "$SESSION" clear Enter
run_with notes.txt
wait_for "must end in .DBF" 5 || fail "a name that is no trip log was not refused"
t send-keys -t "$SESSION" 'echo "status $?"' Enter
wait_for "status 2" 5 || fail "a refused name did not end with status 2"
echo "PASS: the log named on the command line is the current file"
