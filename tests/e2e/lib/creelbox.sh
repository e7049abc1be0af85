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
