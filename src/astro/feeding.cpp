/*
 * Turns the transit times of sun and moon into bars on the chart's time line, and bars into clock
 * times. FeedingTimes looks up the widths, centres the primary bars on the transits and picks a
 * shifted copy for each secondary one; the minute, clock and span functions then express a bar's
 * edges.
 */
#include "astro/feeding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/dialogs.h"

namespace astro {
namespace {

constexpr int MIDNIGHT_COLUMN = 31;  // the chart's tick of 0:00; four columns an hour

FeedingBar Bar(int column, int width) {
  FeedingBar b;
  b.Column = column;
  b.Width = width;
  b.Start = (column - MIDNIGHT_COLUMN) / 4.0;
  // Eight half cells make an hour: column 79 with width 16 starts at (79 - 31) / 4 = 12.0 and ends
  // at 14.0.
  b.End = b.Start + width / 8.0;
  return b;
}

int BarLength(int width) { return int(app::ProgressBarText(width).size()); }

// Of the chart's copies of a bar, the one that starts within the day (the
// first that does; the last when none does).
FeedingBar WithinTheDay(int width, std::initializer_list<int> columns) {
  FeedingBar last;
  for (int c : columns) {
    last = Bar(c, width);
    if (last.Start >= 0 && last.Start < 24) return last;
  }
  return last;
}

}  // namespace

int LatitudeBand(double latitude) {
  int whole = int(std::floor(latitude));
  return std::clamp(whole / 6 - 3, 1, 4);
}

int SeasonIndex(int month) {
  int s = std::abs(month - 6);
  return month < 7 ? s + 1 : s;
}

int BarColumn(double transitHours, int length) {
  return int(std::floor(transitHours * 4 + 0.5)) + MIDNIGHT_COLUMN - length / 2;
}

FeedingPeriods FeedingTimes(const SunMoonResult& r, double latitude, int month,
                            const app::AppState& tables) {
  int season = std::clamp(SeasonIndex(month), 1, 6);
  int sunWidth = tables.BarWidthBySeason[season][LatitudeBand(latitude)];
  int moonWidth = tables.BarWidthByMoon[std::clamp(r.MoonIndex, 0, 14)];
  int c = BarColumn(r.SunTransit, BarLength(sunWidth));
  int m = BarColumn(r.MoonTransit, BarLength(moonWidth));
  FeedingPeriods p;
  p.SunPrimary = Bar(c, sunWidth);
  // 48 columns are twelve hours. With c = 75 the copy at 27 starts at -1.0 and is passed over for
  // the one at 123, which starts at 23.0.
  p.SunSecondary = WithinTheDay(sunWidth, {c - 48, c + 48});
  p.MoonPrimary = Bar(m, moonWidth);
  p.MoonSecondary = WithinTheDay(moonWidth, {m - 49, m + 50});
  return p;
}

long FeedingMinute(double hours) { return long(std::floor(hours * 60 + 1e-9)); }

std::string FeedingClock(double hours) {
  // A negative minute leaves a negative remainder, so a day is added before the second one: -30
  // becomes 1410, which prints as 23:30.
  long minutes = ((FeedingMinute(hours) % 1440) + 1440) % 1440;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", minutes / 60, minutes % 60);
  return buf;
}

std::string FeedingSpan(const FeedingBar& bar) {
  return FeedingClock(bar.Start) + "-" + FeedingClock(bar.End);
}

}  // namespace astro
