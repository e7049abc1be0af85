#!/usr/bin/env bash
# A signal at the very moment Creelbox switches the terminal, in the real
# program in tmux (80 x 25): SIGTERM while the raw modes are being set at
# start, and while the modes are being given back at the end, still leaves the
# tty modes as they were before the program. strace holds the program at that
# moment (a delay on the one system call) so that the signal lands there.
#   tests/e2e/termswitch.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: terminal switch check skipped"
  exit 0
fi

# The program under strace, under the sh of start_watched (the tty modes
# before and after, the exit status); $1 are strace's options.
start_traced() {
  local w='stty -g >"$0.before"; strace -o "$0.trace" '"$1"' "$1"; echo $? >"$0.status"; stty -g >"$0.after"'
  rm -f "$dir"/tty.*
  t send-keys -t "$SESSION" -l "sh -c $(printf %q "$w") $(printf %q "$dir/tty") $(printf %q "$bin")"
  t send-keys -t "$SESSION" Enter
}
traced_pid() {
  local i pid
  for ((i = 0; i < 50; i++)); do
    pid=$(pgrep -n -x creelbox -P "$(pgrep -n -x strace -P "$(program_pid)")")
    [ -n "$pid" ] && { echo "$pid"; return; }
    sleep 0.1
  done
}
modes_given_back() {
  local i
  for ((i = 0; i < 50; i++)); do [ -s "$dir/tty.after" ] && break; sleep 0.1; done
  [ "$(cat "$dir/tty.status" 2>/dev/null)" = 143 ] || fail "$1: the program did not die of SIGTERM"
  cmp -s "$dir/tty.before" "$dir/tty.after" ||
    fail "$1: the tty modes are $(cat "$dir/tty.after"), not $(cat "$dir/tty.before")"
}

# The terminal mode calls of a plain run: the first sets the raw modes, the
# last gives the old ones back.
start_shell "$dir" "$dir" SHELL=/bin/true
start_traced "-e trace=ioctl"
wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
wait_for "Current File :" 15 || fail "main screen did not appear under strace"
quit_program
sets=$(grep -n '^ioctl' "$dir/tty.trace" | grep 'TCSETS' | cut -d: -f1)
[ "$(echo "$sets" | wc -l)" = 2 ] || fail "a plain run sets the terminal modes $(echo "$sets" | wc -l) times, not twice"
raw=$(echo "$sets" | head -1)
back=$(echo "$sets" | tail -1)
t kill-server 2>/dev/null; sleep 0.3

# SIGTERM just after the raw modes are set, before anything else.
start_shell "$dir" "$dir" SHELL=/bin/true
start_traced "-e trace=ioctl -e inject=ioctl:delay_exit=1500000:when=$raw"
pid=$(traced_pid)
[ -n "$pid" ] || fail "no program under strace"
# Held in the mode call (TCSETSW, 0x5403, on file descriptor 0).
for ((i = 0; i < 100; i++)); do
  read -r _ fd request _ <"/proc/$pid/syscall" 2>/dev/null
  [ "${fd:-}" = 0x0 ] && [ "${request:-}" = 0x5403 ] && break
  sleep 0.05
done
[ "${request:-}" = 0x5403 ] || fail "the program was not held in the mode call: $(cat "/proc/$pid/syscall")"
kill -TERM "$pid"
modes_given_back "SIGTERM as the raw modes are set"
t kill-server 2>/dev/null; sleep 0.3

# SIGTERM at the end, as the modes are given back: the mode call waits for
# the terminal to take the last output, and the signal cuts it short (EINTR).
start_shell "$dir" "$dir" SHELL=/bin/true
start_traced "-e trace=ioctl -e inject=ioctl:error=EINTR:signal=SIGTERM:when=$back"
wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
wait_for "Current File :" 15 || fail "main screen did not appear under strace"
t send-keys -t "$SESSION" Escape
wait_for "Are you sure you want to quit?" 5 || fail "Esc did not ask before quitting"
t send-keys -t "$SESSION" Y
modes_given_back "SIGTERM as the modes are given back"
echo "PASS: a signal as the terminal modes are switched leaves them as before the program"
