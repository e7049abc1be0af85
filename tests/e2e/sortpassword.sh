#!/usr/bin/env bash
# A new user in a real terminal: a modify password is set and still asked for
# after a restart (small letters match), a log is sorted on fish caught,
# descending, and on the date; three wrong passwords lock the screen, which
# then sleeps (no processor time, no key read) until a signal ends it with
# the terminal restored; left alone, the lockout ends the program after its
# tones, its message on standard error and exit status 1.
#   tests/e2e/sortpassword.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

mkdir "$dir/home" "$dir/logs"
logs="$dir/logs"
fish() { for at in 280 1050 1820; do od -An -tu2 -j$at -N2 "$logs/BASS.DBF" | tr -d ' '; done | paste -sd' '; }
dates() { for at in 0 770 1540; do dd if="$logs/BASS.DBF" bs=1 skip=$at count=10 2>/dev/null; echo -n ' '; done; }
{ trip_number 05-01-2024 280 3; trip_number 01-02-2023 280 12; trip_number 03-09-2024 280 7; } >"$logs/BASS.DBF"

start_shell "$logs" "$dir/home" SHELL=/bin/sh
start_creelbox
choose f o
wait_for "File Directory" 5 || fail "the file picker did not open"
t send-keys -t e2e Enter
wait_for "Current File : $logs/BASS.DBF" 5 || fail "BASS.DBF did not become current"
choose f s
wait_for "Saving Configuration....." 5 || fail "no saving window"
wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"

choose f p
wait_for "Enter New Password :" 5 || fail "with no password set the new one is asked for at once"
t send-keys -t e2e walleye
has "WALLEYE" && fail "the password shows as typed"
has "Enter New Password : *******" || fail "no mask characters"
t send-keys -t e2e Enter
wait_for "Saving Configuration....." 5 || fail "the new password was not saved"
wait_gone "Saving Configuration....." 5
quit_program

start_creelbox
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open"
has "15  Fish caught" || fail "the panel does not name the keys"
t send-keys -t e2e 15 Tab 2 Enter
wait_gone "Sort on key number" 5 || fail "the sort panel stayed"
wait_for "3 trips sorted by fish caught, descending" 5 || fail "no word of the sort"
t send-keys -t e2e Enter
wait_gone "trips sorted by" 5
[ "$(fish)" = "12 7 3" ] || fail "fish caught descending: $(fish)"
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open again"
t send-keys -t e2e C-y 1 Tab C-y 1 Enter
wait_gone "Sort on key number" 5
wait_for "3 trips sorted by trip date" 5 || fail "no word of the sort by date"
t send-keys -t e2e Enter
wait_gone "trips sorted by" 5
[ "$(dates)" = "01-02-2023 03-09-2024 05-01-2024 " ] || fail "dates ascending: $(dates)"

# The password is asked for after the restart; small letters match.
choose f p
wait_for "Enter Current Password :" 5 || fail "the password was not asked for after a restart"
t send-keys -t e2e walleye Enter
wait_for "Enter New Password :" 5 || fail "the right password in small letters was refused"
t send-keys -t e2e Escape
wait_gone "Enter New Password :" 5

# Three wrong passwords in a row, the second dialog left with Esc.
choose f p
wait_for "Enter Current Password :" 5
t send-keys -t e2e pike Enter
wait_for "WRONG PASSWORD, Try Again!" 5 || fail "no message for a wrong password"
t send-keys -t e2e Enter
sleep 0.3
t send-keys -t e2e Escape
wait_gone "Enter Current Password :" 5
choose f p
wait_for "Enter Current Password :" 5
t send-keys -t e2e C-y perch Enter
wait_for "WRONG PASSWORD, Try Again!" 5
t send-keys -t e2e Enter
sleep 0.3
t send-keys -t e2e C-y bream Enter
wait_for "W A R N I N G !" 5 || fail "no lockout after the third wrong password"
has "You Must Reboot the Computer !" || fail "lockout texts"
pid=$(pgrep -n -f "$(basename "$bin")$" -P "$(t display -p -t e2e '#{pane_pid}')")
[ -n "$pid" ] || fail "cannot find the program"
t send-keys -t e2e Escape Enter q
ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 2
ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
[ $((ticks1 - ticks0)) -le 20 ] || fail "the lockout used $((ticks1 - ticks0)) ticks of processor time in 2 s"
has "W A R N I N G !" || fail "a key ended the lockout"
kill -TERM "$pid"
wait_for 'READY$' 5 || fail "SIGTERM did not end the lockout"
has "W A R N I N G !" && fail "the terminal was not restored"

# Started again and locked again, then left alone: the program ends itself.
t send-keys -t e2e C-u clear Enter
start_creelbox
for word in pike perch bream; do
  choose f p
  wait_for "Enter Current Password :" 5 || fail "the password was not asked for"
  t send-keys -t e2e "$word" Enter
  [ "$word" = bream ] && break
  wait_for "WRONG PASSWORD, Try Again!" 5 || fail "no message for a wrong password"
  t send-keys -t e2e Enter
  sleep 0.3
  t send-keys -t e2e Escape
  wait_gone "Enter Current Password :" 5
done
wait_for "W A R N I N G !" 5 || fail "no lockout after the third wrong password"
wait_for 'READY$' 15 || fail "the lockout did not end the program"
has "W A R N I N G !" && fail "the terminal was not restored after the lockout"
has "Security Violation - System Lockout Activated. You Must Reboot the Computer !" ||
  fail "the lockout's message is not on standard error"
t send-keys -t e2e 'echo "status $?"' Enter
wait_for "status 1" 5 || fail "the lockout did not end with status 1"
echo "ok"
