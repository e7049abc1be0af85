# Program-level helpers for the end-to-end checks, on top of lib/tmux.sh:
#   source "$(dirname "$0")/lib/tmux.sh"; source "$(dirname "$0")/lib/creelbox.sh"
# Every helper works on the session named by $SESSION, so a check can drive
# several copies of the program by setting SESSION before each call.

# Starts the program at the shell prompt and waits for the main screen.
start_creelbox() {
  run_program
  wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
  wait_for "Current File :" 15 || fail "main screen did not appear"
}

# Alt+menu letter, then an item's hot letter and Enter.
choose() {
  t send-keys -t "$SESSION" "M-$1"
  sleep 0.3
  t send-keys -t "$SESSION" "$2"
  sleep 0.2
  t send-keys -t "$SESSION" Enter
}

# File > Open trip log, the name $1 typed into the picker's name field (a
# name the start directory lists is taken with Enter alone when $1 is empty).
open_log() {
  choose f o
  wait_for "File Directory" 5 || fail "the file picker did not open"
  [ -n "${1:-}" ] && t send-keys -t "$SESSION" -l "$1"
  t send-keys -t "$SESSION" Enter
  wait_gone "File Directory" 5 || fail "the picker did not take '${1:-}'"
}

# The process id of the program running in the session's shell.
program_pid() {
  pgrep -n -P "$(t display -p -t "$SESSION" '#{pane_pid}')"
}

# One 770-byte trip on standard output: the date $1, the location $2 (up to
# 47 characters, blank-padded) and the fish caught $3, the rest zero bytes.
trip() {
  perl -e 'my $r = pack("A10 A47", @ARGV[0, 1]) . "\0" x 223 . pack("v", $ARGV[2]);
           print $r, "\0" x (770 - length $r)' "$1" "${2:-}" "${3:-0}"
}

# One 770-byte trip on standard output: the date $1 and the 16-bit number $3
# at byte offset $2 (172 the water temperature, 280 the fish caught), the
# rest zero bytes.
trip_number() {
  perl -e 'my $r = pack("A10", $ARGV[0]) . "\0" x ($ARGV[1] - 10) . pack("v", $ARGV[2]);
           print $r, "\0" x (770 - length $r)' "$1" "$2" "$3"
}

# The location of every trip in log $1, one a line, without the blanks and
# zero bytes after it. A part record at the end is shown as "PART n BYTES".
trip_locations() {
  perl -e 'local $/ = \770; open my $f, "<", $ARGV[0] or die "$ARGV[0]: $!\n";
           while (<$f>) {
             if (length != 770) { print "PART ", length, " BYTES\n"; next }
             (my $l = substr $_, 10, 47) =~ s/[ \0]+$//; print "$l\n" }' "$1"
}

# --- deaths by a signal, and the terminal the program leaves ---
# The program is started under a small sh that notes the tty modes before it
# and after it, and its exit status (an interactive bash would put the modes
# back itself after a job killed by a signal, hiding what the program left);
# after the program the sh waits for a pasted line, which a bracketed paste
# would wrap in its marks. The notes are $dir/tty.*.
watched() {
  ulimit -c 0  # SIGQUIT and SIGXCPU dump core: not into the folders being checked
  stty -g >"$0.before"
  "$1"
  echo $? >"$0.status"
  stty -g >"$0.after"
  # tmux reads what the program wrote in order: once this line shows, the
  # modes it switched off on its way out have been taken.
  echo "WATCHED-OVER"
  # Keys sent before the program died and not read by it come first.
  while read -r line; do
    case $line in *PASTED*) break ;; esac
  done
  printf '%s' "$line" >"$0.paste"
}
# start_creelbox under that sh.
start_watched() {
  rm -f "$dir"/tty.*
  t send-keys -t "$SESSION" -l "sh -c $(printf '%q' "$(declare -f watched); watched \"\$@\"") $(printf '%q' "$dir/tty") $(printf '%q' "$bin")"
  t send-keys -t "$SESSION" Enter
  wait_for "Press any key" 15 && t send-keys -t "$SESSION" Enter
  wait_for "Current File :" 15 || fail "main screen did not appear"
}
# The process id of the program started by start_watched.
watched_pid() { pgrep -n -P "$(program_pid)"; }

# After the program started by start_watched died of signal $2 (a name,
# TERM), which it can catch, the terminal is as the program found it: the
# same tty modes (stty -g), the alternate screen left, mouse reports and
# bracketed paste off, the cursor shown. $1 names the case in a failure.
terminal_restored() {
  local tty="$dir/tty" line i
  for ((i = 0; i < 50; i++)); do [ -s "$tty.after" ] && break; sleep 0.1; done
  [ -s "$tty.after" ] || fail "$1: the shell did not go on after the program"
  wait_for "WATCHED-OVER" 5 || fail "$1: the shell's line after the program did not show"
  [ "$(cat "$tty.status")" = $((128 + $(kill -l "$2"))) ] ||
    fail "$1: the exit status is $(cat "$tty.status"), not death by SIG$2"
  cmp -s "$tty.before" "$tty.after" || fail "$1: the tty modes are $(cat "$tty.after"), not $(cat "$tty.before")"
  [ "$(t display -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "$1: still in the alternate screen"
  [ "$(t display -p -t "$SESSION" '#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}')" = 0000 ] ||
    fail "$1: mouse reports still on"
  [ "$(t display -p -t "$SESSION" '#{cursor_flag}')" = 1 ] || fail "$1: the cursor is hidden"
  t set-buffer -b line "PASTED"
  t paste-buffer -p -d -b line -t "$SESSION"
  t send-keys -t "$SESSION" Enter
  for ((i = 0; i < 50; i++)); do [ -e "$tty.paste" ] && break; sleep 0.1; done
  # The line may begin with keys sent before the program died, unread.
  line=$(cat "$tty.paste" 2>/dev/null)
  [ "${line%PASTED}" != "$line" ] && [ "${line/$'\e'\[20[01]~/}" = "$line" ] ||
    fail "$1: a paste arrives as '$(od -An -c "$tty.paste" 2>/dev/null | tr -s ' ')': bracketed paste still on"
}
