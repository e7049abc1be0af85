# Shared by the end-to-end checks: a private tmux server at 80 x 25 with a
# plain shell, and helpers that read the screen back and send keys and clicks.
#   source "$(dirname "$0")/lib/tmux.sh"; e2e_init "$1"
# Sets: bin (the program), dir (a fresh directory removed at exit), SESSION.

export LC_ALL=C.UTF-8  # columns of the screen are characters, not bytes
SESSION=${SESSION:-e2e}

e2e_init() {
  bin=$(realpath "$1")
  if ! command -v tmux >/dev/null; then
    echo "tmux is not installed: end-to-end check skipped"
    exit 0
  fi
  dir=$(mktemp -d)
  sock="$dir/tmux.sock"
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -S "$sock" kill-server 2>/dev/null
  sleep 0.2  # the shell in the pane may still be closing its files
  rm -rf "$dir" 2>/dev/null || { sleep 1; rm -rf "$dir"; }
}

t() { tmux -S "$sock" "$@"; }
fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  t capture-pane -p -t "$SESSION" 2>/dev/null
  exit 1
}
screen_text() { t capture-pane -p -N -t "$SESSION"; }
row() { screen_text | sed -n "${1}p"; }
# Row $1 from column $2, $3 characters.
cols() {
  local r
  r=$(row "$1")
  echo "${r:$(($2 - 1)):$3}"
}
has() { screen_text | grep -qF -- "$1"; }
# Polls (every 0.1 s, up to $2 seconds) until the screen holds $1.
wait_for() {
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    has "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Polls until the screen no longer holds $1.
wait_gone() {
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    has "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Sends tmux key names one at a time.
keys() {
  local k
  for k in "$@"; do
    t send-keys -t "$SESSION" "$k"
    sleep 0.1
  done
}
# A left click as an xterm SGR report at row $1, column $2.
click() {
  t send-keys -t "$SESSION" -l $'\e'"[<0;$2;$1M"
  sleep 0.1
  t send-keys -t "$SESSION" -l $'\e'"[<0;$2;$1m"
}

# Types the program's command line at the shell prompt, quoted for the shell:
# a checkout path may hold blanks.
run_program() {
  t send-keys -t "$SESSION" -l "$(printf '%q' "$bin")"
  t send-keys -t "$SESSION" Enter
}

# Starts the session with a plain interactive bash in directory $1 (default
# $dir), HOME $2 (default $dir), and any further VAR=value words. When
# E2E_AS is set, it is the command that starts the shell as another user
# (see as_unprivileged).
start_shell() {
  local cwd=${1:-$dir} home=${2:-$dir}
  shift 2 2>/dev/null || shift $#
  t -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 -c "$cwd" \
    "${E2E_AS:+$E2E_AS }env -i HOME=$(printf '%q' "$home") PATH=$(printf '%q' "$PATH") TERM=tmux-256color $* PS1='READY\$ ' bash --norc --noprofile -i" ||
    fail "cannot start tmux"
  t set -s escape-time 0
  wait_for 'READY$' 10 || fail "shell did not start"
}

# Esc on the main screen, "Y" to the quit question, and back at the shell.
quit_program() {
  t send-keys -t "$SESSION" Escape
  wait_for "Are you sure you want to quit?" 5 || fail "Esc did not ask before quitting"
  t send-keys -t "$SESSION" Y
  wait_for 'READY$' 5 || fail "the program did not end"
}

# Sets E2E_AS to run the next shells as a user without root's rights, for
# checks of files the user may not read (root reads every file): nobody,
# through setpriv. Unset when the checks do not run as root. Fails (returns
# 1) where there is no such user or tool; the check is then skipped.
as_unprivileged() {
  E2E_AS=""
  [ "$(id -u)" = 0 ] || return 0
  command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 || return 1
  E2E_AS="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
}
