#!/usr/bin/env bash
# The Solar/Lunar chart and the month calendar in the real program (tmux,
# 80 x 25): without a fishing spot the chart says so; with Chicago chosen it
# shows the day's times and bars, Up steps a day, PgUp two weeks, Home comes
# back, Left and Right scroll, End shows the month, Del takes a typed date,
# Esc leaves; the calendar pages months and years by key and by click.
#   tests/e2e/chart.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

choose s s
wait_for "You Must First Select a Geographic Location" 5 || fail "no message without a spot"
keys Enter
wait_gone "Geographic Location" 5 || fail "the message stayed"

choose s c
wait_for "Latitude       Longitude" 5 || fail "Choose fishing spot did not list the places"
t send-keys -t "$SESSION" -l "chicago"
wait_for "Chicago             IL" 5 || fail "typing did not find Chicago"
keys Enter
wait_for "Location : Chicago, IL" 5 || fail "the main screen does not show the place"

choose s s
wait_for "Primary / Secondary Feeding Times" 5 || fail "the chart did not open"
wait_for "Scroll Display" 5 || fail "the chart did not finish computing"
today=$(date +%m-%d-%Y)
has "Date :  $today" || fail "the chart is not for today: '$(row 22)'"
has "Location :  Chicago" || fail "no location line: '$(row 16)'"
[[ "$(row 18)" == *"Sun Rise :"*":"*"Sun Set :"*":"* ]] || fail "no sun times: '$(row 18)'"
screen_text | sed -n 6,8p | grep -q '█' || fail "no feeding bars drawn"

keys Up
tomorrow=$(date -d tomorrow +%m-%d-%Y)
wait_for "Date :  $tomorrow" 5 || fail "Up did not step a day: '$(row 22)'"
keys PageUp
later=$(date -d '+15 days' +%m-%d-%Y)
wait_for "Date :  $later" 5 || fail "PgUp did not step two weeks: '$(row 22)'"
keys Home
wait_for "Date :  $today" 5 || fail "Home did not come back: '$(row 22)'"
before=$(row 3)
keys Right Right
[ "$(row 3)" != "$before" ] || fail "Right did not scroll the time line"
keys End
wait_for "Sun  Mon  Tue  Wed  Thu  Fri  Sat" 5 || fail "End did not show the month"
keys Space
wait_gone "Sun  Mon  Tue" 5 || fail "a key did not close the month"
keys Delete
wait_for "Go to the date" 5 || fail "Del did not ask for a date"
t send-keys -t "$SESSION" -l "07041991"
keys Enter
wait_for "Date :  07-04-1991" 5 || fail "the typed date was not taken: '$(row 22)'"
keys Escape
wait_gone "Feeding Times" 5 || fail "Esc did not leave the chart"

choose c m
wait_for "Return to Current Month" 5 || fail "the calendar did not open"
month=$(date +'%B %Y')
wait_for "$month" 5 || fail "the calendar does not start at this month"
keys PageUp
next_year=$(date -d "$(date +%Y-%m-15) +1 year" +'%B %Y')
wait_for "$next_year" 5 || fail "PgUp did not step a year"
click 21 30
prev=$(date -d "$(date +%Y-%m-15) +1 year -1 month" +'%B %Y')
wait_for "$prev" 5 || fail "a click on Decrement Month did not step back"
keys Home
wait_for "$month" 5 || fail "Home did not return to this month"
keys Escape
wait_gone "Return to Current Month" 5 || fail "Esc did not leave the calendar"
quit_program
echo "PASS: the chart and the calendar in tmux"
