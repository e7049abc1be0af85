#!/usr/bin/env bash
# Each place's own clock in the real program (tmux, 80 x 25): Indianapolis,
# found in Choose fishing spot by typing, shows Eastern times on the chart
# (8:06 EST on 01-02-2027, where the longitude alone would say 7:06 CST);
# an own spot at 46.5 N 84.3 W shows the nearest listed place's zone
# (America/Detroit), takes another typed over it (america/chicago), shows
# Central times on the chart, and Save settings keeps the spot and its zone
# for the next start.
#   tests/e2e/timezones.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

# The chart of the current spot on 01-02-2027, typed with Del.
chart_on_the_day() {
  choose s s
  wait_for "Primary / Secondary Feeding Times" 5 || fail "the chart did not open"
  wait_for "Scroll Display" 5 || fail "the chart did not finish computing"
  keys Delete
  wait_for "Go to the date" 5 || fail "Del did not ask for a date"
  t send-keys -t "$SESSION" -l "01022027"
  keys Enter
  wait_for "Date :  01-02-2027" 5 || fail "the typed date was not taken: '$(row 22)'"
}

choose s c
wait_for "Latitude       Longitude" 5 || fail "Choose fishing spot did not list the places"
t send-keys -t "$SESSION" -l "indianapolis"
wait_for "Indianapolis        IN          39.77          86.16" 5 || fail "typing did not find Indianapolis"
keys Enter
wait_for "Location : Indianapolis, IN" 5 || fail "the main screen does not show the place"
chart_on_the_day
[[ "$(row 18)" == *"Sun Rise :   8:06  EST"*"Sun Set :  17:31  EST"* ]] ||
  fail "no Eastern times for Indianapolis: '$(row 18)'"
keys Escape
wait_gone "Feeding Times" 5 || fail "Esc did not leave the chart"

choose s c
wait_for "Latitude       Longitude" 5 || fail "Choose fishing spot did not list the places"
t send-keys -t "$SESSION" M-w
wait_for "A spot of your own" 5 || fail "Alt+W did not open the own spot"
t send-keys -t "$SESSION" -l "Cabin"
keys Tab
t send-keys -t "$SESSION" -l "46.5"
keys Tab
t send-keys -t "$SESSION" -l "84.3"
keys Tab
wait_for "America/Detroit" 5 || fail "the own spot did not show the nearest place's zone"
has "Nearest listed place: Sault Ste. Marie, MI" || fail "the nearest place is not named"
# Another zone typed over the nearest place's (any letter case): Central time.
t send-keys -t "$SESSION" C-y
t send-keys -t "$SESSION" -l "america/chicago"
keys Enter
wait_gone "A spot of your own" 5 || fail "Enter did not take the own spot"
wait_for "Location : Cabin, MI" 5 || fail "the main screen does not show the own spot: '$(row 22)'"
chart_on_the_day
has "Location :  Cabin               MI own spot 46.50" || fail "no own spot line: '$(row 16)'"
[[ "$(row 18)" == *"Sun Rise :"*"  CST"*"Sun Set :"*"  CST"* ]] ||
  fail "the own spot is not on the typed zone's time: '$(row 18)'"
keys Escape
wait_gone "Feeding Times" 5 || fail "Esc did not leave the chart"

choose f s
wait_for "Saving Configuration" 5 || fail "Save settings did not save"
wait_gone "Saving Configuration" 5 || fail "the saving window stayed"
quit_program

run_program
wait_for "F1=Help" 10 || fail "main screen did not appear again"
wait_for "Location : Cabin, MI" 5 || fail "the own spot was not kept: '$(row 22)'"
chart_on_the_day
[[ "$(row 18)" == *"  CST"* && "$(row 18)" != *"~"* ]] ||
  fail "after a restart the own spot lost its zone: '$(row 18)'"
keys Escape
wait_gone "Feeding Times" 5 || fail "Esc did not leave the chart"
quit_program
echo "PASS: each place's own clock in tmux"
