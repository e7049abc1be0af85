#!/usr/bin/env bash
# Planning a trip in the real program (tmux, 80 x 25): on the Solar/Lunar
# chart at Chicago, T lists the day's feeding times and Esc closes the list;
# C with a typed name writes FEED.ics, which Python's icalendar reads as 120
# events in UTC; C again on that name asks before replacing it, and Enter
# alone keeps it.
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
quit_program
echo "PASS: planning keys of the chart in tmux"
