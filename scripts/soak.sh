#!/usr/bin/env bash
# Random keys and mouse reports for a while to the program in tmux (80 x 25),
# as a soak for the sanitizer build: ordinary keys, function keys, Alt and
# Ctrl letters, and SGR (1006) mouse presses, releases, drags and wheel turns,
# with now and then a broken escape sequence. Whenever the keys quit the
# program it is started again. Passes when no sanitizer report was written,
# the program still answers at the end (Esc after Esc reaches the quit box),
# and after every run the terminal settings are those from before it.
#   scripts/soak.sh [SECONDS] [PROGRAM]
# SECONDS defaults to 25, PROGRAM to build-sanitize/bin/creelbox (built by
# ./run-tests --sanitize); CREELBOX_SOAK_SEED sets the seed of the keys.
#
# The keys cannot touch files outside a fresh directory: the program runs in
# a mount namespace where everything else is read-only, from a fresh working
# directory and HOME, and its shell escape (SHELL) is /bin/true.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-25}
SESSION=soak
source "$here/tests/e2e/lib/tmux.sh"
e2e_init "${2:-$here/build-sanitize/bin/creelbox}"
seed=${CREELBOX_SOAK_SEED:-$$}
RANDOM=$seed

work="$dir/work" state="$dir/state" san="$dir/san"
mkdir -p "$work/home" "$state" "$san"
if ! unshare -rm true 2>/dev/null; then
  echo "soak skipped: no user namespaces here to keep the random keys inside $work"
  exit 0
fi

# The program, read-only everywhere but its own directories.
cat >"$dir/confined.sh" <<'CONFINED'
work=$1 san=$2
shift 2
mount --bind "$work" "$work" && mount --bind "$san" "$san" || exit 97
awk '{print $5}' /proc/self/mountinfo | while read -r m; do
  [ "$m" = "$work" ] || [ "$m" = "$san" ] || mount -o remount,bind,ro "$m" 2>/dev/null
done
cd "$work" || exit 97
exec "$@"
CONFINED
# Runs the program again and again until told to stop, keeping the terminal
# settings from before and after each run and how each run ended.
cat >"$dir/runner.sh" <<'RUNNER'
dir=$1 bin=$2
stty -g >"$dir/state/stty.before"
n=0
while [ ! -e "$dir/state/stop" ]; do
  n=$((n + 1))
  unshare -rm bash "$dir/confined.sh" "$dir/work" "$dir/san" "$bin" 2>>"$dir/state/stderr"
  echo "$?" >>"$dir/state/exits"
  stty -g >"$dir/state/stty.$n"
done
touch "$dir/state/done"
exec sleep 600
RUNNER

t -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 -c "$work" \
  "env -i HOME=$(printf '%q' "$work/home") PATH=$(printf '%q' "$PATH") TERM=tmux-256color SHELL=/bin/true \
   ASAN_OPTIONS=detect_leaks=1:log_path=$san/asan UBSAN_OPTIONS=print_stacktrace=1:log_path=$san/ubsan \
   bash $(printf '%q' "$dir/runner.sh") $(printf '%q' "$dir") $(printf '%q' "$bin")" || fail "cannot start tmux"
t set -s escape-time 0
runner=$(t display -p -t "$SESSION" '#{pane_pid}')
program() { pgrep -n -P "$runner" -x "$(basename "$bin")"; }

NAMES=(F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Escape Enter Enter Tab BTab Up Down Left
  Right Home End PageUp PageDown IC DC BSpace Space S-F1 S-F5 C-F1 M-F1 S-Up C-Left)
LETTERS=abcdefghijklmnopqrstuvwxyz
CTRL=abdefghijklmnoprtuvwxy  # not c, z, q, s or \: between runs they signal or stop the tty
PRINTABLE='abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/:*?'
# One random event as tmux send-keys arguments.
event() {
  local r=$((RANDOM % 100)) c
  if ((r < 30)); then
    printf '%s\n' "${NAMES[RANDOM % ${#NAMES[@]}]}"
  elif ((r < 45)); then
    printf 'M-%s\n' "${LETTERS:RANDOM % 26:1}"
  elif ((r < 50)); then
    printf 'C-%s\n' "${CTRL:RANDOM % ${#CTRL}:1}"
  elif ((r < 75)); then
    c=${PRINTABLE:RANDOM % ${#PRINTABLE}:1}
    printf -- '-l\n%s\n' "$c"
  elif ((r < 97)); then
    # A press and its release, a drag, or a wheel turn, anywhere (a little
    # past the screen too).
    local b x=$((RANDOM % 84 + 1)) y=$((RANDOM % 27 + 1))
    case $((RANDOM % 6)) in
      0 | 1 | 2) b=0 ;; 3) b=2 ;; 4) b=32 ;; 5) b=$((64 + RANDOM % 2)) ;;
    esac
    printf -- '-l\n\e[<%d;%d;%dM\n' "$b" "$x" "$y"
    ((b < 64)) && printf -- ';\nsend-keys\n-t\n%s\n-l\n\e[<%d;%d;%dm\n' "$SESSION" "$((b & 3))" "$x" "$y"
  else
    # Cut short or out of range.
    case $((RANDOM % 4)) in
      0) printf -- '-l\n\e[<\n' ;; 1) printf -- '-l\n\e[<0;99999;1M\n' ;;
      2) printf -- '-l\n\e[1;\n' ;; 3) printf -- '-l\n\eO\n' ;;
    esac
  fi
}

lockouts=0 events=0
check_lockout() {
  # Three wrong passwords lock the screen until a signal: that is the
  # program's answer, not a hang. It is ended and started again.
  if has "W A R N I N G !"; then
    local pid
    pid=$(program)
    [ -n "$pid" ] && kill -TERM "$pid"
    lockouts=$((lockouts + 1))
    sleep 0.5
  fi
}

end=$((SECONDS + secs))
while ((SECONDS < end)); do
  args=()
  for ((i = 0; i < 8; i++)); do
    mapfile -t ev < <(event)
    args+=(send-keys -t "$SESSION" "${ev[@]}" ";")
    events=$((events + 1))
  done
  t "${args[@]}" 2>/dev/null
  sleep 0.05
  ((events % 400 == 0)) && check_lockout
done

# The end: whatever screen the keys left, Esc after Esc must reach the quit box.
sleep 1
check_lockout
for ((i = 0; i < 60; i++)); do
  pid=$(program)
  if [ -n "$pid" ] && has "Are you sure you want to quit?"; then break; fi
  [ -n "$pid" ] && t send-keys -t "$SESSION" Escape
  sleep 0.5
  check_lockout
done
has "Are you sure you want to quit?" || fail "Esc after Esc did not reach the quit box: the program does not answer"
touch "$state/stop"
t send-keys -t "$SESSION" Y
for ((i = 0; i < 150; i++)); do [ -e "$state/done" ] && break; sleep 0.1; done
[ -e "$state/done" ] || fail "the program did not end after Y"

runs=$(wc -l <"$state/exits")
reports=$(find "$san" -type f | wc -l)
if [ "$reports" != 0 ]; then
  head -c 4000 $(find "$san" -type f | head -3)
  fail "$reports sanitizer reports"
fi
for f in "$state"/stty.[0-9]*; do
  cmp -s "$f" "$state/stty.before" || fail "the terminal settings after run ${f##*.} differ: $(cat "$f") / $(cat "$state/stty.before")"
done
codes=$(sort "$state/exits" | uniq -c | awk '{printf " %s x%s", $2, $1}')
made=$(find "$work" -type f | wc -l)
echo "soak: seed $seed, $secs s, $events events, $runs runs (exit codes:$codes), $lockouts lockouts ended, $made files made in its directory"
[ -s "$state/stderr" ] && { echo "standard error of the runs:"; head -20 "$state/stderr"; }
echo "PASS: random keys and mouse reports: no sanitizer report, the program answers, the terminal restored"
