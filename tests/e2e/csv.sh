#!/usr/bin/env bash
# Trips out to a spreadsheet and back, in the real program in tmux (80 x 25):
# File > Export writes the log as CSV, Python's csv module reads it as a
# spreadsheet would and changes a value, File > Import brings it into a new
# log after showing its summary, and Quick look shows the change; the other
# trips come back byte for byte. Review > What worked then puts the lure with
# most fish per trip first, "Spinner" and "spinner " counted as one.
#   tests/e2e/csv.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "python3 is not installed: check skipped"; exit 0; }

# Three trips of every field, written as the trip form writes them.
python3 - "$dir/LOG.DBF" <<'EOF' || fail "cannot write the log"
import struct, sys
def text(s, width):
    b = s.encode("cp437")
    return b + b" " * (width - len(b))
def trip(date, place, lure, fish, comments):
    r = text(date, 10) + text(place, 47) + text("Open, Day 1", 58) + text("Ren\u00e9", 57)
    r += struct.pack("<hf", 68, 7.2) + text("Stained", 22) + struct.pack("<hf", 81, 29.92)
    r += text('Cloudy "muggy"', 16) + text(lure, 18) + text("Chartreuse", 18)
    r += struct.pack("<h", 12) + text("Bass", 20)
    r += struct.pack("<hhhhdhhhhhhhhh", fish, 1, 5, 9, 21.25, 18, 4, 50, 1, 8, 10, 0, 0, 0)
    r += text(comments, 456)
    assert len(r) == 770
    return r
with open(sys.argv[1], "wb") as f:
    f.write(trip("06-21-1990", "Lake Caf\u00e9, north", "Spinner", 10, 'Windy, "tough" day. ' * 6))
    f.write(trip("06-22-1990", "Lake Caf\u00e9, south", "Jig", 3, "Slow."))
    f.write(trip("06-23-1990", "Mill Pond", "spinner ", 8, ""))
EOF

start_shell
run_program
wait_for "Press any key" 10 && keys Enter
wait_for "F1=Help" 10 || fail "main screen did not appear"

keys M-f
wait_for "Open a trip log" 5 || fail "Alt+F did not open the File menu"
keys o Enter
wait_for "File Directory" 5 || fail "the file picker did not open"
keys Enter
wait_for "Current File : $dir/LOG.DBF" 5 || fail "LOG.DBF did not become the current file"

keys M-f
wait_for "Export trips to CSV" 5 || fail "the File menu has no export"
keys x Enter
wait_for "Export to CSV" 5 || fail "the export's file picker did not open"
keys trips Enter
wait_for '3 trips written to "trips.CSV"' 5 || fail "the export did not say it wrote three trips"
keys Enter
wait_gone "trips written" 5 || fail "the message did not close"

# The file as a spreadsheet reads it; the second trip's fish go to 42.
python3 - "$dir" <<'EOF' || fail "Python's csv module did not read the export as expected"
import csv, os, sys
d = sys.argv[1]
with open(os.path.join(d, "trips.CSV"), newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
assert len(rows) == 3, rows
assert rows[0]["Location"] == "Lake Caf\u00e9, north", rows[0]["Location"]
assert rows[0]["WeatherConditions"] == 'Cloudy "muggy"'
assert rows[0]["WaterPh"] == "7.2" and rows[0]["Barometer"] == "29.92", rows[0]
assert rows[0]["Comments"].count("\n") >= 1, "the comments lost their lines"
assert rows[1]["FishCaught"] == "3"
rows[1]["FishCaught"] = "42"
with open(os.path.join(d, "edited.csv"), "w", newline="", encoding="utf-8") as f:
    w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
    w.writeheader()
    w.writerows(rows)
os.remove(os.path.join(d, "trips.CSV"))
EOF

keys M-f
wait_for "New trip log" 5 || fail "Alt+F did not open the File menu"
keys n Enter
wait_for "Name of the new log" 5 || fail "the new trip log panel did not open"
keys NEW Enter
wait_for "Current File : $dir/NEW.DBF" 5 || fail "NEW.DBF did not become the current file"

keys M-f
wait_for "Import trips from CSV" 5 || fail "the File menu has no import"
keys i Enter
wait_for "Import from CSV" 5 || fail "the import's file picker did not open"
keys Enter
wait_for "Trips to add  : 3" 5 || fail "the import's summary did not offer three trips"
has "Rows refused  : 0" || fail "the summary refused rows"
keys y
wait_for '3 trips added to "NEW.DBF"' 5 || fail "the import did not say it added three trips"
keys Enter

keys M-r
wait_for "Quick look at trips" 5 || fail "Alt+R did not open the Review menu"
keys q Enter
wait_for "Quick File View" 5 || fail "the quick view did not open"
keys PageDown
wait_for "Rec :    2 of    3" 5 || fail "PgDn did not show the second trip"
has "Lake Café, south" || fail "the second trip's location is not shown"
[[ "$(screen_text)" =~ (^|[^0-9])42([^0-9]|$) ]] || fail "the changed fish count 42 is not shown"
keys Escape
wait_gone "Quick File View" 5 || fail "Esc did not leave the quick view"

keys M-r
wait_for "What worked" 5 || fail "the Review menu has no What worked"
keys w Enter
wait_for "[ What worked ]" 5 || fail "What worked did not open"
has "NEW.DBF: 3 trips, 60 fish, 20.00 fish per trip" || fail "the report's totals are wrong"
first=$(screen_text | grep -A1 "Best lure" | tail -1)
[[ "$first" =~ Jig\ +1\ +42\ +42.00 ]] || fail "the first lure is not Jig with 42 fish: '$first'"
second=$(screen_text | grep -A2 "Best lure" | tail -1)
[[ "$second" =~ Spinner\ +2\ +18\ +9.00 ]] || fail "Spinner and spinner are not one lure: '$second'"
keys Escape
wait_gone "[ What worked ]" 5 || fail "Esc did not close What worked"
quit_program

python3 - "$dir" <<'EOF' || fail "the imported log is not the old one with the one change"
import os, sys
d = sys.argv[1]
old = open(os.path.join(d, "LOG.DBF"), "rb").read()
new = open(os.path.join(d, "NEW.DBF"), "rb").read()
assert len(new) == len(old) == 3 * 770
assert new[:770] == old[:770] and new[1540:] == old[1540:], "trips 1 and 3 changed"
changed = [i for i in range(770, 1540) if new[i] != old[i]]
assert changed == [770 + 280], changed  # FishCaught, low byte: 3 -> 42
EOF
echo "PASS: a log exported, edited as a spreadsheet would, imported into a new log"
