#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a one-line notice instead of a cut
# screen; once it is resized the main screen is drawn in full.
#   tests/e2e/smallterm.sh path/to/creelbox
set -u
SESSION=small
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

t -f /dev/null new-session -d -s small -x 70 -y 20 -c "$dir" "$(printf '%q' "$bin")" || fail "cannot start tmux"
t set -s escape-time 0
wait_for "Creelbox needs 80 x 25; this is 70 x 20. Ctrl+Q quits." 10 ||
  fail "no notice in a 70 x 20 terminal"
has "F1=Help" && fail "the cut main screen is shown"
# Keys typed while the notice shows do nothing: Esc Esc Esc Enter would have
# quit through a quit box nobody saw, Down moved a highlight nobody saw.
for k in Escape Escape Escape Enter Down M-f; do
  t send-keys -t small "$k"
  sleep 0.1
done
sleep 0.3
t resize-window -t small -x 80 -y 25
wait_for "F1=Help" 10 || fail "the main screen did not appear after the resize (keys typed under the notice ended it?)"
has "needs a terminal" && fail "the notice stayed after the resize"
has "Are you sure you want to quit?" && fail "keys typed under the notice reached the program"
has "Log new trips" && fail "Alt-F typed under the notice opened the File menu"
t send-keys -t small Escape

# The key the notice names quits, after the usual question; No keeps it.
t -f /dev/null new-session -d -s small2 -x 70 -y 20 -c "$dir" \
  "$(printf '%q' "$bin"); echo PROGRAM-ENDED-\$?; sleep 30" || fail "cannot start tmux"
SESSION=small2
wait_for "Ctrl+Q quits." 10 || fail "the notice names no key that quits"
t send-keys -t small2 C-q
wait_for "Are you sure you want to quit?" 5 || fail "Ctrl+Q under the notice did not ask"
t send-keys -t small2 n
wait_for "Ctrl+Q quits." 5 || fail "No did not go back to the notice"
has "Are you sure" && fail "the question stayed after No"
t send-keys -t small2 C-q
wait_for "Are you sure you want to quit?" 5 || fail "Ctrl+Q did not ask again"
t send-keys -t small2 y
wait_for "PROGRAM-ENDED-0" 5 || fail "Y under the notice did not end the program"
[ "$(t display -p -t small2 '#{alternate_on}')" = 0 ] || fail "the alternate screen stayed on"
echo "PASS: notice in a small terminal, full screen after resizing, Ctrl+Q quits under it"
