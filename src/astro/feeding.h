// The feeding periods of the Solar/Lunar chart as times of day: where the
// chart draws each sun and moon bar on its time line (four columns an hour,
// midnight in column 31) and the clock times that bar covers. The bar widths,
// in half character cells, come from the table file: the sun's by season and
// latitude band, the moon's by moon index.
#pragma once

#include <string>

#include "app/appstate.h"
#include "astro/sunmoon.h"

namespace astro {

// INT(latitude) div 6 - 3 held to 1..4: up to 29 degrees 1, 30-35 2, 36-41 3,
// 42 and above 4 (southern latitudes 1).
int LatitudeBand(double latitude);
// |month - 6|, plus 1 before July: June and July 1 ... December and January 6.
int SeasonIndex(int month);

// One bar: the chart column of its first cell and its width in half cells;
// start and end are hours of the day it is drawn for (below 0 or past 24 when
// it reaches into the day before or after). A bar begins in the middle of its
// first cell, and a cell's middle is its quarter hour.
struct FeedingBar {
  int Column = 0;
  int Width = 0;
  double Start = 0, End = 0;
};

// The primary periods are the bars at the sun's and the moon's transits; the
// secondary ones those twelve hours from the sun's transit and at the moon's
// opposite transit (about twelve and a half hours away), whichever of the two
// the chart draws starts within the day.
struct FeedingPeriods {
  FeedingBar SunPrimary, SunSecondary, MoonPrimary, MoonSecondary;
};

// The chart column where a bar of `length` characters centred on a transit
// begins: INT(transit x 4 + 0.5) + 31 - length div 2.
int BarColumn(double transitHours, int length);

FeedingPeriods FeedingTimes(const SunMoonResult& result, double latitude, int month,
                            const app::AppState& tables);

// A bar's edge in whole minutes from the midnight that begins its day, cut
// (not rounded) to the minute; below 0 or from 1440 on in the day before or
// after. Every listing of the periods (creelbox-solunar, the chart's list,
// the calendar file) takes its minutes from here, so they agree.
long FeedingMinute(double hours);
// That minute as a clock time of day, "23:07".
std::string FeedingClock(double hours);
// A bar as "start-end" clock times: "12:22-14:22".
std::string FeedingSpan(const FeedingBar& bar);

}  // namespace astro
