#!/usr/bin/python3
"""creelbox-solunar --ics read back by an independent reader (the icalendar
package): every event's UTC times against the program's own feeding periods
(its --json output) for Chicago on 06-21-1990 and across both daylight
changes of 2024, the UIDs' stability, the CRLF line ends and the folding.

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


def at(day, clock, days=0):
    return datetime.datetime.combine(day, datetime.time.fromisoformat(clock)) + datetime.timedelta(
        days=days
    )


# Where the chart draws the secondary bars: twelve hours either side of the
# sun's primary one, the moon's opposite transit 12 h 15 min before or
# 12 h 30 min after its primary one.
SECONDARY_OFFSETS = {"sun": (-12, 12), "moon": (-12.25, 12.5)}


def local_starts(day, place_day, body):
    """The zone clock times (with their dates) at which the day's primary and
    secondary periods of `body` start. The listing gives clock times only: the
    primary period is the one centred on the day's transit (it may begin the
    evening before), the secondary one lies at the offsets above, the first
    that starts within the day, else the later one (it may begin the next
    morning)."""
    feeding = place_day["feeding"]
    primary, secondary = feeding["primary"][body], feeding["secondary"][body]
    length = (at(day, primary["end"]) - at(day, primary["start"])) % datetime.timedelta(days=1)
    transit = at(day, "00:00") + datetime.timedelta(hours=place_day[body + "_transit"])
    start = min(
        (at(day, primary["start"], d) for d in (-1, 0, 1)),
        key=lambda c: abs(c + length / 2 - transit),
    )
    copies = [start + datetime.timedelta(hours=h) for h in SECONDARY_OFFSETS[body]]
    copies = [c for c in copies if c.strftime("%H:%M") == secondary["start"]]
    within = [c for c in copies if c.date() == day]
    return start, (within or copies or [None])[0]


def check_against_json(args, days):
    raw = run(*args, "--days", str(days), "--ics")
    found = events(raw)
    listed = json.loads(run(*args, "--days", str(days), "--json"))
    check(len(found) == 4 * days, f"{args}: {len(found)} events for {days} days")
    for place_day in listed:
        day = datetime.datetime.strptime(place_day["date"], "%m-%d-%Y").date()
        offset = datetime.timedelta(hours=place_day["utc_offset"])
        starts = {}
        for body in ("sun", "moon"):
            starts[(body, "primary")], starts[(body, "secondary")] = local_starts(day, place_day, body)
        for body, kind in PERIODS:
            span = place_day["feeding"][kind][body]
            uid_day = day.strftime("%Y%m%d")
            match = [e for uid, e in found.items() if uid.startswith(f"{uid_day}-{body}-{kind}-")]
            check(len(match) == 1, f"{uid_day} {body} {kind}: {len(match)} events")
            check(starts[(body, kind)] is not None, f"{uid_day} {body} {kind}: no place for it")
            if not match or starts[(body, kind)] is None:
                continue
            event = match[0]
            start = starts[(body, kind)] - offset
            length = (
                datetime.datetime.combine(day, datetime.time.fromisoformat(span["end"]))
                - datetime.datetime.combine(day, datetime.time.fromisoformat(span["start"]))
            ) % datetime.timedelta(days=1)
            got_start = event["DTSTART"].dt
            got_end = event["DTEND"].dt
            check(got_start.utcoffset() == datetime.timedelta(0), f"{uid_day} {body}: not UTC")
            check(
                got_start.replace(tzinfo=None) == start,
                f"{uid_day} {body} {kind}: starts {got_start}, the program says {start} UTC",
            )
            check(got_end - got_start == length, f"{uid_day} {body} {kind}: lasts {got_end - got_start}")
            summary = str(event["SUMMARY"])
            want = f"{kind.capitalize()} feeding ({body}), moon index {place_day['moon_index']}"
            check(summary == want, f"{uid_day}: summary {summary!r}, not {want!r}")
            check("DTSTAMP" in event, f"{uid_day}: no DTSTAMP")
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
check_against_json([*CHICAGO, "03-09-2024"], 3)  # daylight time begins on 03-10
check_against_json([*CHICAGO, "11-02-2024"], 3)  # and ends on 11-03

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
