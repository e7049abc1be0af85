#!/usr/bin/python3
"""creelbox-solunar --ics read back by an independent reader (the icalendar
package): every event's UTC times against the program's own feeding periods
(its --json output) for Chicago on 06-21-1990 and across both daylight
changes of 2024 (by coordinates, --tz and --place), the UIDs' stability, the
CRLF line ends and the folding.

    ics_check.py path/to/creelbox-solunar
"""
import datetime
import json
import subprocess
import sys

import icalendar

SOLUNAR = sys.argv[1]
CHICAGO = ["41.85", "87.65", "--region", "IL"]
PERIODS = [("sun", "primary"), ("sun", "secondary"), ("moon", "primary"), ("moon", "secondary")]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    done = subprocess.run([SOLUNAR, *args], capture_output=True, check=True)
    return done.stdout


def events(raw):
    cal = icalendar.Calendar.from_ical(raw)
    return {str(e["UID"]): e for e in cal.walk("VEVENT")}


def check_against_json(args, days):
    """Every event of the file against the period the program lists for its
    day (--json gives each period's start and end with their UTC offset)."""
    raw = run(*args, "--days", str(days), "--ics")
    found = events(raw)
    listed = json.loads(run(*args, "--days", str(days), "--json"))
    check(len(found) == 4 * days, f"{args}: {len(found)} events for {days} days")
    for place_day in listed:
        day = datetime.datetime.strptime(place_day["date"], "%m-%d-%Y").date()
        uid_day = day.strftime("%Y%m%d")
        for body, kind in PERIODS:
            span = place_day["feeding"][kind][body]
            match = [e for uid, e in found.items() if uid.startswith(f"{uid_day}-{body}-{kind}-")]
            check(len(match) == 1, f"{uid_day} {body} {kind}: {len(match)} events")
            if not match:
                continue
            event = match[0]
            want_start = datetime.datetime.fromisoformat(span["start_iso"])
            want_end = datetime.datetime.fromisoformat(span["end_iso"])
            got_start, got_end = event["DTSTART"].dt, event["DTEND"].dt
            check(got_start.utcoffset() == datetime.timedelta(0), f"{uid_day} {body}: not UTC")
            check(got_end.utcoffset() == datetime.timedelta(0), f"{uid_day} {body}: end not UTC")
            check(
                got_start == want_start and got_end == want_end,
                f"{args} {uid_day} {body} {kind}: {got_start} - {got_end},"
                f" the program says {want_start} - {want_end}",
            )
            summary = str(event["SUMMARY"])
            want = f"{kind.capitalize()} feeding ({body}), moon index {place_day['moon_index']}"
            check(summary == want, f"{uid_day}: summary {summary!r}, not {want!r}")
            check("DTSTAMP" in event, f"{uid_day}: no DTSTAMP")
            if "place" in place_day:
                check(str(event["LOCATION"]) == place_day["place"], f"{uid_day}: {event['LOCATION']}")
    return raw


def check_lines(raw):
    check(raw.endswith(b"\r\n"), "the file does not end in CRLF")
    pieces = raw.split(b"\r\n")[:-1]
    check(all(b"\n" not in p and b"\r" not in p for p in pieces), "a line ends in a bare LF or CR")
    check(all(len(p) <= 75 for p in pieces), "a line is longer than 75 octets")
    check(any(p.startswith(b" ") for p in pieces), "no line was folded")
    unfolded = raw.replace(b"\r\n ", b"")
    check(b"The primary feeding period of the sun on 06-21-1990" in unfolded, "folding lost text")


midsummer = check_against_json([*CHICAGO, "06-21-1990"], 1)
check_lines(midsummer)
# Across both daylight changes of 2024 (03-10 and 11-03), by the longitude
# rule, by the tz database zone and by a place of the location list.
for spot in (CHICAGO, ["41.85", "87.65", "--tz", "America/Chicago"], ["--place", "Chicago, IL"]):
    check_against_json([*spot, "03-09-2024"], 3)
    check_against_json([*spot, "11-02-2024"], 3)
check(
    str(next(iter(events(run("--place", "Chicago, IL", "06-21-1990", "--ics")).values()))["LOCATION"])
    == "Chicago, IL",
    "--place does not name the events' location",
)

# The same place, date and period keep their UID: a second file (made later,
# over a longer span, with the coordinates written otherwise) updates the
# events of the first instead of adding new ones.
first = events(midsummer)
again = events(run("41.850", "87.650", "--region", "IL", "06-20-1990", "--days", "3", "--ics"))
check(set(first) <= set(again), "the UIDs of 06-21-1990 changed in a second file")
for uid in first:
    if uid in again:
        check(first[uid]["DTSTART"].dt == again[uid]["DTSTART"].dt, f"{uid}: another start")
elsewhere = events(run("32.80", "95.55", "06-21-1990", "--ics"))
check(not set(first) & set(elsewhere), "another place shares UIDs with Chicago")

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("PASS: creelbox-solunar --ics read back with icalendar")
