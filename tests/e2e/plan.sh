#!/usr/bin/env bash
# Planning a trip in the real program (tmux, 80 x 25): on the Solar/Lunar
# chart at Chicago, T lists the day's feeding times and Esc closes the list;
# C with a typed name writes FEED.ics, which Python's icalendar reads as 120
# events in UTC; C again on that name asks before replacing it, and Enter
# alone keeps it. With a log of trips on the 3rd and 17th of this month (two
# on the 17th), Calendar > Month calendar marks those days, says "3 trips,
# 12 fish" on its frame, and Tab then Enter opens the quick view on the 3rd's
# trip.
#   tests/e2e/plan.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

start_shell
start_creelbox

choose s c
wait_for "Latitude       Longitude" 5 || fail "Choose fishing spot did not list the places"
t send-keys -t "$SESSION" -l "chicago"
wait_for "Chicago             IL" 5 || fail "typing did not find Chicago"
keys Enter
wait_for "Location : Chicago, IL" 5 || fail "the main screen does not show the place"

choose s s
wait_for "Scroll Display" 5 || fail "the chart did not open"
keys t
wait_for "Esc closes this list" 5 || fail "T did not list the feeding times"
has "Primary     sun" || fail "no primary periods in the list"
has "Moon index" || fail "no moon index in the list"
keys Escape
wait_gone "Esc closes this list" 5 || fail "Esc did not close the list"
has "Scroll Display" || fail "the chart went with the list"

keys c
wait_for "[ Calendar file ]" 5 || fail "C did not open the file picker"
t send-keys -t "$SESSION" -l "FEED"
keys Enter
wait_for "30 days of feeding times written to \"FEED.ics\"" 5 || fail "no message of the file"
keys Enter
[ -f "$dir/FEED.ics" ] || fail "FEED.ics was not written"

/usr/bin/python3 - "$dir/FEED.ics" <<'EOF' || fail "FEED.ics does not read as a calendar"
import datetime, sys
import icalendar
raw = open(sys.argv[1], "rb").read()
assert raw.startswith(b"BEGIN:VCALENDAR\r\n"), raw[:40]
events = icalendar.Calendar.from_ical(raw).walk("VEVENT")
assert len(events) == 120, len(events)
for e in events:
    assert e["DTSTART"].dt.utcoffset() == datetime.timedelta(0), e["DTSTART"]
    assert e["DTEND"].dt > e["DTSTART"].dt, e["UID"]
    assert str(e["LOCATION"]) == "Chicago, IL", e["LOCATION"]
assert len({str(e["UID"]) for e in events}) == 120
EOF

keys c
wait_for "[ Calendar file ]" 5 || fail "C did not open the picker again"
t send-keys -t "$SESSION" -l "FEED"
keys Enter
wait_for "exists. Replace it?" 5 || fail "no question before replacing FEED.ics"
before=$(md5sum <"$dir/FEED.ics")
keys Enter
wait_gone "Replace it?" 5 || fail "Enter did not answer the question"
keys Escape
wait_gone "[ Calendar file ]" 5 || fail "Esc did not leave the picker"
[ "$(md5sum <"$dir/FEED.ics")" = "$before" ] || fail "Enter alone replaced the file"

keys Escape
wait_gone "Feeding Times" 5 || fail "Esc did not leave the chart"

month=$(date +%m) year=$(date +%Y)
{
  trip "$month-17-$year" "Lake Two" 4
  trip "$month-03-$year" "Lake One" 1
  trip "$month-17-$year" "Lake Three" 7
} >"$dir/TRIPS.DBF"
open_log TRIPS.DBF
choose c m
wait_for "Return to Current Month" 5 || fail "the calendar did not open"
wait_for "[ 3 trips, 12 fish ]" 5 || fail "no totals on the calendar's frame: '$(row 14)'"
has "a day you fished" || fail "no legend of the marks"
screen_text | sed -n 8,13p | grep -q " 3■" || fail "the 3rd is not marked"
screen_text | sed -n 8,13p | grep -q "17■" || fail "the 17th is not marked"
[ "$(screen_text | sed -n 8,13p | grep -o "■" | wc -l)" = 2 ] || fail "other days are marked"
keys Home Tab
# From today the next fished day, round the month: the 3rd before the 17th
# unless today lies between them.
today=$((10#$(date +%d)))
if [ "$today" -ge 3 ] && [ "$today" -lt 17 ]; then keys Tab; fi
keys Enter
wait_for "Quick File View" 5 || fail "Enter on a fished day did not open the quick view"
row 25 | grep -q "Rec : *2 of *3" || fail "the quick view is not on the 3rd's trip: '$(row 25)'"
keys Escape
wait_for "Return to Current Month" 5 || fail "Esc did not come back to the calendar"
keys Escape
wait_gone "Return to Current Month" 5 || fail "Esc did not leave the calendar"
quit_program
echo "PASS: planning keys of the chart and fished days on the calendar in tmux"
