// The feeding periods as an iCalendar file: the text rules (escapes, folding,
// UTC times) and the events against the program's own periods. A reader
// independent of this code parses the file in tests/astro/ics_check.py.
#include "astro/feedingcalendar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/dates.h"
#include "astro/feeding.h"
#include "astro/sunmoon.h"

namespace {

// Fills the width tables by hand, so these tests need no resource file and the same widths serve
// both the calendar and the expected periods.
app::AppState Tables() {
  app::AppState s;
  for (auto& row : s.BarWidthBySeason) row.fill(22);
  s.BarWidthByMoon.fill(12);
  s.BarWidthByMoon[13] = 21;
  return s;
}

// The content lines of a calendar, unfolded, and whether every physical line
// ended in CRLF and kept to 75 octets.
struct Unfolded {
  std::vector<std::string> lines;
  bool crlf = true;
  // Measured on physical lines in octets, without their CR LF.
  std::size_t longest = 0;
};
// Cuts the text at each CR LF and joins continuation lines to the line before: "abc", CR LF, " d"
// becomes "abcd". Format errors are recorded and not thrown, so a test can check them beside the
// content.
Unfolded Unfold(const std::string& ics) {
  Unfolded u;
  std::size_t at = 0;
  while (at < ics.size()) {
    std::size_t end = ics.find("\r\n", at);
    // The rest of the text has no line end. It is still kept as a line, and the step of 2 below
    // then goes past the size and ends the loop.
    if (end == std::string::npos) {
      u.crlf = false;
      end = ics.size();
    }
    std::string line = ics.substr(at, end - at);
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
      u.crlf = false;
    // Taken before joining, so the leading blank of a continuation counts towards the 75 octets.
    u.longest = std::max(u.longest, line.size());
    if (!line.empty() && line[0] == ' ' && !u.lines.empty())
      u.lines.back() += line.substr(1);
    else
      u.lines.push_back(line);
    at = end + 2;
  }
  return u;
}

// Returns the values in file order, still escaped. The colon belongs to the prefix, so a property
// written with parameters after its name is not matched.
std::vector<std::string> Values(const Unfolded& u, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& l : u.lines)
    if (l.rfind(name + ":", 0) == 0) out.push_back(l.substr(name.size() + 1));
  return out;
}

TEST(IcsText, EscapesWhatTheFormatReserves) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Chicago, IL", "Chicago\\, IL"},
      {"a;b", "a\\;b"},
      {"back\\slash", "back\\\\slash"},
      {"two\r\nlines", "two\\nlines"},
      {"bell\x07", "bell "},
      {"plain text", "plain text"},
      {"Lac Saint-Jean \xC3\xA9t\xC3\xA9", "Lac Saint-Jean \xC3\xA9t\xC3\xA9"},
  };
  // A control character becomes a blank, CR LF becomes one escaped newline, and octets above 127
  // pass through unchanged.
  for (const auto& c : cases) EXPECT_EQ(astro::IcsText(c.in), c.out) << c.in;
}

TEST(IcsLine, FoldsAtSeventyFiveOctetsWithoutSplittingACharacter) {
  EXPECT_EQ(astro::IcsLine("VERSION:2.0"), "VERSION:2.0\r\n");
  const std::string exact(75, 'x');
  EXPECT_EQ(astro::IcsLine(exact), exact + "\r\n");
  // One octet over the limit moves to a second line, which starts with the blank that marks a
  // continuation.
  EXPECT_EQ(astro::IcsLine(exact + "y"), exact + "\r\n y\r\n");
  // 74 octets, then a two-octet character that would straddle the limit.
  const std::string accent = std::string(74, 'a') + "\xC3\xA9" + "b";
  // The accent would fill octets 75 and 76, so the break comes after 74. The "b" stands in a
  // literal of its own because it is a hex digit and would otherwise be read as part of the escape
  // before it.
  EXPECT_EQ(astro::IcsLine(accent), std::string(74, 'a') + "\r\n \xC3\xA9" + "b\r\n");
  const std::string longLine = "DESCRIPTION:" + std::string(300, 'z');
  Unfolded u = Unfold(astro::IcsLine(longLine));
  // 312 octets need at least five physical lines, as each one after the first spends an octet on
  // its blank.
  EXPECT_TRUE(u.crlf);
  EXPECT_LE(u.longest, 75u);
  ASSERT_EQ(u.lines.size(), 1u);
  EXPECT_EQ(u.lines[0], longLine);
}

TEST(IcsUtcTime, CountsFromNineteenSeventy) {
  EXPECT_EQ(astro::IcsUtcTime(0), "19700101T000000Z");
  // One second before the epoch must fall on the previous day, so the division into days has to
  // round down and not towards zero.
  EXPECT_EQ(astro::IcsUtcTime(-1), "19691231T235959Z");
  EXPECT_EQ(astro::IcsUtcTime(645980820), "19900621T150700Z");
  // 951782400 is 11016 whole days, which is the leap day of 2000.
  EXPECT_EQ(astro::IcsUtcTime(951782400), "20000229T000000Z");
}

// Minutes since 1970 of a zone clock minute on a day, for the expectations.
long long Utc(std::int32_t day, long minute, int offsetHours) {
  // Day 2440588 is 1 January 1970. West of Greenwich the offset is negative and subtracting it
  // adds time: minute 607, 10:07, at -5 becomes 907, 15:07 UTC.
  return (long long)(day - 2440588) * 1440 + minute - offsetHours * 60;
}

// Computes each period again from the sun and moon times and compares it with the events one by
// one. The stamp handed in is fixed, so the DTSTAMP lines can be checked as well.
TEST(FeedingCalendar, OneEventPerPeriodAtTheChartsTimesInUtc) {
  const app::AppState tables = Tables();
  const astro::FeedingPlace chicago{41.85, 87.65, "IL", "Chicago, IL"};
  const std::int32_t first = app::DayNumber(6, 21, 1990);
  Unfolded u = Unfold(astro::FeedingCalendar(chicago, first, 3, tables, 1798776000));
  EXPECT_TRUE(u.crlf);
  EXPECT_LE(u.longest, 75u);
  ASSERT_GE(u.lines.size(), 2u);
  EXPECT_EQ(u.lines.front(), "BEGIN:VCALENDAR");
  EXPECT_EQ(u.lines.back(), "END:VCALENDAR");
  EXPECT_EQ(Values(u, "VERSION"), std::vector<std::string>{"2.0"});

  std::vector<std::string> starts = Values(u, "DTSTART"), ends = Values(u, "DTEND");
  std::vector<std::string> uids = Values(u, "UID"), summaries = Values(u, "SUMMARY");
  ASSERT_EQ(starts.size(), 12u);
  ASSERT_EQ(ends.size(), 12u);
  EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), 12u) << "UIDs are unique";
  for (const auto& stamp : Values(u, "DTSTAMP")) EXPECT_EQ(stamp, "20270101T040000Z");
  for (const auto& where : Values(u, "LOCATION")) EXPECT_EQ(where, "Chicago\\, IL");

  for (int i = 0; i < 3; ++i) {
    std::int16_t m, d, y;
    app::Julian2Date(first + i, m, d, y);
    astro::SunMoonResult r = astro::SunMoonTimes(41.85, 87.65, m, d, y, "IL");
    // Illinois is on daylight time in June; the -5 passed to Utc below rests on this.
    EXPECT_EQ(r.UtcOffsetHours, -5);
    astro::FeedingPeriods f = astro::FeedingTimes(r, 41.85, m, tables);
    // This is the order of the events within a day: both sun periods, then both moon periods.
    const astro::FeedingBar* bars[] = {&f.SunPrimary, &f.SunSecondary, &f.MoonPrimary,
                                       &f.MoonSecondary};
    for (int k = 0; k < 4; ++k) {
      // The second day's primary moon period, i = 1 and k = 2, is event 6.
      const std::size_t e = std::size_t(4 * i + k);
      long long start = Utc(first + i, astro::FeedingMinute(bars[k]->Start), -5);
      long long end = Utc(first + i, astro::FeedingMinute(bars[k]->End), -5);
      EXPECT_EQ(starts[e], astro::IcsUtcTime(start * 60)) << e;
      EXPECT_EQ(ends[e], astro::IcsUtcTime(end * 60)) << e;
      EXPECT_NE(summaries[e].find("moon index " + std::to_string(r.MoonIndex)), std::string::npos);
    }
  }
  EXPECT_EQ(summaries[0],
            "Primary feeding (sun)\\, moon index " +
                std::to_string(astro::SunMoonTimes(41.85, 87.65, 6, 21, 1990).MoonIndex));
  EXPECT_EQ(summaries[3].rfind("Secondary feeding (moon)", 0), 0u);
}

TEST(FeedingCalendar, UidsNameThePlaceTheDayAndThePeriodOnly) {
  const app::AppState tables = Tables();
  const std::int32_t first = app::DayNumber(6, 21, 1990);
  auto uids = [&](const astro::FeedingPlace& p, std::int32_t day, int days, long long stamp) {
    return Values(Unfold(astro::FeedingCalendar(p, day, days, tables, stamp)), "UID");
  };
  const astro::FeedingPlace chicago{41.85, 87.65, "IL", ""};
  // The latitude differs by a millionth of a degree, which disappears in the four decimals of the
  // UID.
  const astro::FeedingPlace renamed{41.850001, 87.65, "IL", "Home water"};
  const auto once = uids(chicago, first, 1, 0);
  EXPECT_EQ(once, uids(chicago, first, 1, 999999)) << "a later file updates the same events";
  EXPECT_EQ(once, uids(renamed, first, 1, 0)) << "the same spot by another name";
  const auto twoDays = uids(chicago, first - 1, 2, 0);
  // Entries 0 to 3 belong to the day before. The rest must equal the one-day file, so a UID does
  // not depend on where the calendar starts.
  EXPECT_EQ(std::vector<std::string>(twoDays.begin() + 4, twoDays.end()), once);
  EXPECT_EQ(once[0], "19900621-sun-primary-41.8500N-87.6500W@creelbox");
  // Negative values mean south and east, as positive ones mean north and west.
  const astro::FeedingPlace east{-33.87, -151.21, "", ""};
  EXPECT_EQ(uids(east, first, 1, 0)[2], "19900621-moon-primary-33.8700S-151.2100E@creelbox");
}

TEST(FeedingCalendar, AZoneRuleGivenByTheCallerConvertsTheTimes) {
  const app::AppState tables = Tables();
  const astro::FeedingPlace chicago{41.85, 87.65, "IL", ""};
  const std::int32_t day = app::DayNumber(6, 21, 1990);
  std::vector<long> asked;
  // The rule notes each minute it is asked for and applies no offset, so a result still shifted by
  // the region's five hours would show.
  astro::ZoneToUtc fixed = [&](std::int32_t d, long minute, const astro::SunMoonResult&) {
    asked.push_back(minute);
    return std::int64_t(d - 2440588) * 1440 + minute;  // as if the zone were UTC
  };
  Unfolded u = Unfold(astro::FeedingCalendar(chicago, day, 1, tables, 0, fixed));
  // A start and an end for each of four periods; the first one asked for is the start of the first
  // event.
  ASSERT_EQ(asked.size(), 8u);
  EXPECT_EQ(Values(u, "DTSTART")[0], astro::IcsUtcTime((long long)Utc(day, asked[0], 0) * 60));
}

}  // namespace
