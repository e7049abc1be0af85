#!/usr/bin/env bash
# Printing in the real program in tmux with CREELBOX_PRINTER naming a file:
# Print > All trips on a log of three trips writes two pages (62 and 63
# lines, each ended by a form feed), Print > Catch summary one page, Print >
# Blank score sheet 60 lines, the title line and a form feed, Print > Eject
# page one form feed. With CREELBOX_PRINTER in a directory that does not
# exist the error dialog appears, and Cancel returns to the menu with nothing
# written. Without CREELBOX_PRINTER a stand-in lp on PATH gets the job whole,
# in UTF-8.
#   tests/e2e/print.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

out="$dir/printer.txt"
head -c $((3 * 770)) /dev/zero >"$dir/LAKE.DBF"  # three empty trips
# The first trip's location in code page 437: "Café ░".
printf 'Caf\x82 \xb0' | dd of="$dir/LAKE.DBF" bs=1 seek=10 conv=notrunc 2>/dev/null

# A printout to a file says where it went; OK leaves the message.
went_to_file() {
  wait_for "Printed to $out" 5 || fail "no message naming the printer file after $1"
  keys Enter
  wait_gone "Printed to" 5 || fail "the message stayed after $1"
}

# Form feeds in the printer file, and the lines of page $1 (CR LF ends).
feeds() { tr -cd '\f' <"$out" | wc -c; }
page_lines() { awk -v RS='\f' -v p="$1" 'NR == p' "$out" | grep -c $'\r$'; }
wait_feeds() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ -f "$out" ] && [ "$(feeds)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# $1: CREELBOX_PRINTER ("" for the print queue); further VAR=value words.
start_program() {
  local printer=$1
  shift
  if [ -n "$printer" ]; then
    start_shell "$dir" "$dir" "CREELBOX_PRINTER=$(printf '%q' "$printer")" "$@"
  else
    start_shell "$dir" "$dir" "$@"
  fi
  run_program
  wait_for "Press any key" 10 && keys Enter
  wait_for "F1=Help" 10 || fail "main screen did not appear"
  keys M-f
  wait_for "Open a trip log" 5 || fail "Alt+F did not open the File menu"
  keys o Enter
  wait_for "File Directory" 5 || fail "the file picker did not open"
  keys Enter
  wait_for "LAKE.DBF" 5 || fail "the log did not become the current file"
}
print_choice() {
  keys M-p
  wait_for "Blank score sheet" 5 || fail "Alt+P did not open the Print menu"
  keys "$1" Enter
}

start_program "$out"
print_choice a
wait_feeds 2 || fail "All trips did not write two pages"
went_to_file "All trips"
[ "$(page_lines 1)" = 61 ] || fail "page 1 has $(page_lines 1) ended lines, not 61 and the footer"
[ "$(page_lines 2)" = 62 ] || fail "page 2 has $(page_lines 2) ended lines, not 62 and the footer"
grep -q "Rec:   3 of   3" "$out" || fail "the last trip is not numbered 3 of 3"
grep -q "File Record Contents for LAKE.DBF" "$out" || fail "no page head"
grep -q $'Location: Caf\x82 \xb0' "$out" || fail "the printer file does not hold code page 437 bytes"

print_choice c
wait_feeds 3 || fail "Catch summary did not write its page"
went_to_file "Catch summary"
grep -q "Number of Trips : 3 " "$out" || fail "the summary does not count three trips"

print_choice b
wait_feeds 4 || fail "Blank score sheet did not write its sheet"
went_to_file "Blank score sheet"
[ "$(page_lines 4)" = 60 ] || fail "the blank sheet has $(page_lines 4) lines, not 60"
grep -q "Creelbox Blank Score Sheet" "$out" || fail "no blank sheet title"

size=$(stat -c %s "$out")
print_choice e
wait_feeds 5 || fail "Eject page wrote no form feed"
went_to_file "Eject page"
[ "$(stat -c %s "$out")" = $((size + 1)) ] || fail "Eject page wrote more than a form feed"
has "F1=Help" || fail "the main screen did not come back"
quit_program
t kill-session -t "$SESSION"

start_program "$dir/no/such/dir/lpt1"
print_choice a
wait_for "Turn Printer On" 5 || fail "no printer error dialog"
has "Cancel" || fail "the dialog has no Cancel"
keys c
wait_gone "Turn Printer On" 5 || fail "Cancel did not close the dialog"
wait_gone "Printing Records" 5 || fail "the printing window stayed"
has "F1=Help" || fail "the main screen did not come back"
[ -e "$dir/no" ] && fail "something was written for the missing printer"
quit_program
t kill-session -t "$SESSION"

# The default queue: a stand-in lp that keeps each job it is given, with its
# arguments one to a line beside it.
mkdir "$dir/bin"
cat >"$dir/bin/lp" <<EOF
#!/bin/sh
[ -e "$dir/refuse" ] && { echo 'lp: Destination "lab" is not accepting jobs.' >&2; exit 1; }
for a; do printf '%s\\n' "\$a"; done > "$dir/args.\$\$"
cat > "$dir/job.\$\$"
EOF
chmod +x "$dir/bin/lp"
wait_job() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(compgen -G "$dir/job.*" | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
PATH="$dir/bin:$PATH" start_program ""
print_choice a
wait_job 1 || fail "lp was not given the job"
job=$(compgen -G "$dir/job.*" | head -1)
wait_gone "Printing Records" 5 || fail "the printing window stayed"
[ "$(compgen -G "$dir/job.*" | wc -l)" = 1 ] || fail "the printout went as more than one job"
[ "$(tr -cd '\f' <"$job" | wc -c)" = 2 ] || fail "the job does not hold both pages"
grep -q "Location: Café ░" "$job" || fail "lp was not given UTF-8"
args="$dir/args.${job##*.}"
[ "$(sed -n 2p "$args")" = "Creelbox: all trips of LAKE.DBF" ] || fail "the job's title: $(head -2 "$args")"
grep -qx "cpi=12" "$args" && grep -qx "lpi=7" "$args" && grep -qx "page-top=36" "$args" ||
  fail "lp was not given the layout options: $(tr '\n' ' ' <"$args")"

# Eject page through a queue: a message, no job.
print_choice e
wait_for "ends each page itself" 5 || fail "Eject page through a queue said nothing"
keys Enter
sleep 0.3
[ "$(compgen -G "$dir/job.*" | wc -l)" = 1 ] || fail "Eject page sent a job to the queue"

# A queue that refuses the job: its reason under the box's text.
touch "$dir/refuse"
print_choice c
wait_for "is not accepting jobs" 5 || fail "the error box does not show lp's reason"
has "Turn Printer On" || fail "the error box lost its text"
keys c
wait_gone "Turn Printer On" 5 || fail "Cancel did not close the dialog"
rm "$dir/refuse"
quit_program
t kill-session -t "$SESSION"

# CREELBOX_LP_OPTIONS replaces the layout options, word by word.
rm -f "$dir"/job.* "$dir"/args.*
PATH="$dir/bin:$PATH" start_program "" "CREELBOX_LP_OPTIONS='-o raw'"
print_choice c
wait_job 1 || fail "lp was not given the summary"
args=$(compgen -G "$dir/args.*" | head -1)
[ "$(tr '\n' ' ' <"$args")" = "-t Creelbox: catch summary of LAKE.DBF -o raw " ] ||
  fail "CREELBOX_LP_OPTIONS did not replace the options: $(tr '\n' ' ' <"$args")"
quit_program
t kill-session -t "$SESSION"

# No lp at all: the message says so and names CREELBOX_PRINTER.
mkdir "$dir/nolp"
ln -s "$(command -v bash)" "$dir/nolp/bash"
start_program "" "PATH=$dir/nolp"
print_choice c
wait_for "No print queue was found" 5 || fail "no message for a missing print queue"
has "CREELBOX_PRINTER" || fail "the message does not name CREELBOX_PRINTER"
keys c
quit_program
echo "PASS: printouts to CREELBOX_PRINTER in code page 437 and to lp as one titled UTF-8 job with layout options; Eject sends nothing to a queue; lp's reason and a missing queue shown"
