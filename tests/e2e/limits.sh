#!/usr/bin/env bash
# Limits and signals from outside, in the real program in tmux (80 x 25):
# under a file-size limit (ulimit -f) a trip that would pass it is not saved
# and the program says so, the log keeps its whole trips, and a sort that
# cannot write its new file leaves nothing behind; signals that end the
# program (SIGUSR1, SIGALRM, SIGXCPU, SIGHUP, ...) give the terminal back as
# SIGTERM does (the tty modes, screen, mouse, paste and cursor as before the
# program); SIGTERM, SIGHUP, SIGINT or SIGQUIT in the middle of a sort remove
# the new file it was writing.
#   tests/e2e/limits.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

log="$dir/BASS.DBF"

# ---- a file-size limit of three 1024-byte blocks: three trips fit, a fourth does not
{ trip 06-01-2024 One; trip 06-02-2024 Two; trip 06-03-2024 Three; } >"$log"
start_shell
t send-keys -t "$SESSION" "ulimit -f 3" Enter
start_creelbox
open_log BASS.DBF
choose f l
wait_for "Rec :    4" 5 || fail "the form does not offer record 4"
t send-keys -t "$SESSION" Enter
t send-keys -t "$SESSION" -l "Four"
t send-keys -t "$SESSION" PageDown
wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
t send-keys -t "$SESSION" PageDown
wait_for "Trip not saved: cannot write \"BASS.DBF\" (File too large)" 5 ||
  fail "ulimit: no word of the trip not saved"
[ "$(stat -c %s "$log")" = 2310 ] || fail "ulimit: the log is $(stat -c %s "$log") bytes, not its three trips"
t send-keys -t "$SESSION" Enter Escape
if wait_for "Save this trip?" 2; then t send-keys -t "$SESSION" n; fi
wait_for "Current File :" 5 || fail "ulimit: the form did not close"
quit_program
t kill-server 2>/dev/null; sleep 0.3

# A sort's new file passes the limit too: nothing changes, nothing is left.
start_shell
t send-keys -t "$SESSION" "ulimit -f 3" Enter
start_creelbox
{ for i in 1 2 3 4; do trip "06-0$i-2024" "T$i"; done; } >"$log"  # 3080 bytes, written from outside
cp "$log" "$dir/before"
open_log BASS.DBF
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open"
t send-keys -t "$SESSION" C-y 1 Tab C-y 2 Enter
wait_for "File not sorted (File too large). Nothing was changed." 5 ||
  fail "ulimit: the sort did not say it failed"
t send-keys -t "$SESSION" Enter
cmp -s "$log" "$dir/before" || fail "ulimit: the sort changed the log"
[ -z "$(find "$dir" -name '*.new-*')" ] || fail "ulimit: new files left: $(find "$dir" -name '*.new-*')"
quit_program
t kill-server 2>/dev/null; sleep 0.3

# ---- signals that end the program give the terminal back
for sig in USR1 USR2 ALRM VTALRM PROF XCPU TERM HUP INT QUIT; do
  start_shell
  start_watched
  kill -s $sig "$(watched_pid)"
  terminal_restored "SIG$sig" $sig
  t kill-server 2>/dev/null; sleep 0.3
done

# ---- SIGTERM, SIGHUP, SIGINT and SIGQUIT in the middle of a sort remove its new file
perl -e 'my $r = pack("A10 A47", "06-01-2024", "Trip") . "\0" x 713; print $r x 150000' >"$log"
for sig in TERM HUP INT QUIT; do
  start_shell
  start_watched
  open_log BASS.DBF
  choose r s
  wait_for "Sort on key number" 5 || fail "the sort panel did not open"
  pid=$(watched_pid)
  t send-keys -t "$SESSION" C-y 1 Tab C-y 2 Enter
  for ((i = 0; i < 500; i++)); do
    compgen -G "$log.new-*" >/dev/null && break
    sleep 0.01
  done
  compgen -G "$log.new-*" >/dev/null || fail "SIG$sig: the sort's new file was never seen"
  kill -s $sig "$pid"
  for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$sig did not end the sort"
  [ -z "$(find "$dir" -name '*.new-*')" ] || fail "SIG$sig: the sort left $(find "$dir" -name '*.new-*')"
  [ "$(stat -c %s "$log")" = $((150000 * 770)) ] || fail "SIG$sig: the log changed size"
  terminal_restored "SIG$sig in a sort" $sig
  t kill-server 2>/dev/null; sleep 0.3
done
echo "PASS: a file-size limit fails a save with its reason; signals give the terminal back and remove a sort's new file"
