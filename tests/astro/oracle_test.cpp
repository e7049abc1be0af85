// The sun-and-moon computation against an independent ephemeris (libnova),
// over places from 25 to 65 degrees north and dates from 1990 to 2035. The
// method is a low-precision one that cuts minutes down, so it is compared in
// minutes with a tolerance; the differences measured are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/dates.h"
#include "astro/sunmoon.h"
#include "astro/zoneclock.h"

#if CREELBOX_HAVE_LIBNOVA
#include <libnova/libnova.h>
#endif

namespace {

#if CREELBOX_HAVE_LIBNOVA
// The oracle takes only libnova's positions (VSOP87 for the sun, ELP 2000-82
// for the moon) and finds the events itself. Its own rise-and-set search is
// not used: its positions are referred to the equinox of J2000 while it uses
// the sidereal time of the date (times off by the precession since 2000,
// about 3.4 seconds a year), and its lunar transit is 47 minutes out on days
// where the transit falls near the start of its day window.
constexpr double J2000 = 2451545.0;
void SunOfDate(double jd, ln_equ_posn* out) {
  ln_equ_posn p;
  ln_get_solar_equ_coords(jd, &p);
  ln_get_equ_prec2(&p, J2000, jd, out);
}
void MoonOfDate(double jd, ln_equ_posn* out) {
  ln_equ_posn p;
  ln_get_lunar_equ_coords(jd, &p);
  ln_get_equ_prec2(&p, J2000, jd, out);
}

double Radians(double deg) { return deg * M_PI / 180; }
double Wrap180(double deg) { return deg - 360 * std::floor((deg + 180) / 360); }

// A body's place of date sampled every three hours and read between the
// samples by four-point interpolation (the moon's series is slow; this keeps
// the search cheap and is far finer than a minute).
struct Track {
  double start = 0, step = 0.125;
  std::vector<double> ra, dec;  // degrees, right ascension unwrapped
  Track(void (*coords)(double, ln_equ_posn*), double from, double to) : start(from) {
    for (double jd = from; jd <= to + step; jd += step) {
      ln_equ_posn p;
      coords(jd, &p);
      if (!ra.empty()) p.ra = ra.back() + Wrap180(p.ra - ra.back());
      ra.push_back(p.ra);
      dec.push_back(p.dec);
    }
  }
  static double Lagrange(const std::vector<double>& v, std::size_t i, double u) {
    double x[4] = {v[i - 1], v[i], v[i + 1], v[i + 2]};
    double n[4] = {-1, 0, 1, 2}, sum = 0;
    for (int a = 0; a < 4; ++a) {
      double w = 1;
      for (int b = 0; b < 4; ++b)
        if (a != b) w *= (u - n[b]) / (n[a] - n[b]);
      sum += w * x[a];
    }
    return sum;
  }
  void At(double jd, double& r, double& d) const {
    double f = (jd - start) / step;
    std::size_t i = std::clamp<std::size_t>(std::size_t(f), 1, ra.size() - 3);
    r = Lagrange(ra, i, f - double(i));
    d = Lagrange(dec, i, f - double(i));
  }
};

struct Events {
  std::vector<double> rises, sets, transits;  // Julian dates (UT)
};

// Every rise, set and upper transit in [from, to] for a place (longitude west
// positive) and a horizon in degrees, by scanning and bisection.
Events FindEvents(const Track& track, double latitude, double longitude, double horizon,
                  double from, double to) {
  auto hourAngle = [&](double jd) {
    double r, d;
    track.At(jd, r, d);
    return Wrap180(ln_get_mean_sidereal_time(jd) * 15 - longitude - r);
  };
  auto altitude = [&](double jd) {
    double r, d;
    track.At(jd, r, d);
    double H = Radians(ln_get_mean_sidereal_time(jd) * 15 - longitude - r);
    double phi = Radians(latitude), delta = Radians(d);
    double s = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(H);
    return std::asin(s) * 180 / M_PI - horizon;
  };
  auto root = [](auto f, double a, double b) {
    for (int i = 0; i < 40; ++i) {
      double m = (a + b) / 2;
      ((f(a) < 0) == (f(m) < 0) ? a : b) = m;
    }
    return (a + b) / 2;
  };
  Events e;
  const double step = 5.0 / 1440;
  for (double a = from; a < to; a += step) {
    double b = a + step;
    double fa = altitude(a), fb = altitude(b);
    if (fa < 0 && fb >= 0) e.rises.push_back(root(altitude, a, b));
    if (fa >= 0 && fb < 0) e.sets.push_back(root(altitude, a, b));
    double ha = hourAngle(a), hb = hourAngle(b);
    if (ha < 0 && hb >= 0 && hb - ha < 90) e.transits.push_back(root(hourAngle, a, b));
  }
  return e;
}
#endif

struct Place {
  const char* name;
  double latitude, longitude;  // longitude west positive
  const char* region;
  int month, day, year;
};

// Every month, 1990-2035, latitudes 25-65; the first two are a day without
// moonrise and a day without moonset at Chicago.
const Place CASES[] = {
    {"Chicago (no moonrise)", 41.85, 87.65, "IL", 1, 18, 1990},
    {"Chicago (no moonset)", 41.85, 87.65, "IL", 2, 1, 1990},
    {"Chicago", 41.85, 87.65, "IL", 6, 21, 1990},
    {"Chicago", 41.85, 87.65, "IL", 12, 21, 1990},
    {"Miami", 25.77, 80.19, "FL", 1, 9, 1991},
    {"Tampa", 27.95, 82.46, "FL", 2, 14, 1994},
    {"Houston", 29.76, 95.37, "TX", 3, 3, 1996},
    {"Phoenix", 33.45, 112.07, "AZ", 4, 22, 1998},
    {"San Diego", 32.72, 117.16, "CA", 5, 30, 2000},
    {"Memphis", 35.15, 90.05, "TN", 6, 8, 2002},
    {"Atlanta", 33.75, 84.39, "GA", 7, 19, 2004},
    {"Santa Fe", 35.69, 105.94, "NM", 8, 27, 2006},
    {"Denver", 39.74, 104.99, "CO", 9, 5, 2008},
    {"Reno", 39.53, 119.81, "NV", 10, 12, 2010},
    {"Lake Champlain", 44.53, 73.33, "VT", 11, 17, 2012},
    {"Boston", 42.36, 71.06, "MA", 12, 2, 2014},
    {"Detroit", 42.33, 83.05, "MI", 1, 27, 2016},
    {"Minneapolis", 44.98, 93.27, "MN", 2, 6, 2018},
    {"Boise", 43.62, 116.2, "ID", 3, 15, 2020},
    {"Bangor", 44.8, 68.77, "ME", 4, 4, 2022},
    {"Duluth", 46.79, 92.1, "MN", 5, 11, 2024},
    {"Seattle", 47.61, 122.33, "WA", 6, 16, 2025},
    {"Great Falls", 47.5, 111.3, "MT", 7, 4, 2026},
    {"Lake of the Woods", 49.0, 94.8, "MN", 8, 9, 2027},
    {"Winnipeg", 49.9, 97.14, "MB", 9, 23, 2028},
    {"Halifax", 44.65, 63.57, "NS", 10, 31, 2029},
    {"Juneau", 58.3, 134.42, "AK", 11, 6, 2030},
    {"Kodiak", 57.79, 152.41, "AK", 12, 28, 2031},
    {"Anchorage", 61.22, 149.9, "AK", 1, 13, 2032},
    {"Yellowknife", 62.45, 114.37, "NT", 3, 29, 2033},
    {"Fairbanks", 64.84, 147.72, "AK", 9, 21, 2034},
    {"Fairbanks", 64.84, 147.72, "AK", 2, 10, 2035},
    {"Key Largo", 25.09, 80.45, "FL", 10, 3, 2035},
    {"Nashville", 36.16, 86.78, "TN", 4, 18, 1993},
    {"Lake Tahoe", 39.1, 120.03, "CA", 11, 24, 1999},
    {"Sitka", 57.05, 135.33, "AK", 8, 15, 2019},
    {"Toledo Bend", 31.18, 93.57, "TX", 5, 1, 2015},
    {"Sault Ste. Marie", 46.5, 84.35, "MI", 7, 28, 2009},
};

TEST(SunMoonOracle, AgreesWithLibnovaInMinutes) {
#if !CREELBOX_HAVE_LIBNOVA
  GTEST_SKIP() << "libnova (libnova-dev) is not installed: the ephemeris comparison is skipped";
#else
  // Worst differences a faithful build of this method shows at these
  // latitudes, with a little room: the sun's events about 1.5 minutes, the
  // moon's about 5 (its short series), transits likewise.
  const std::map<std::string, double> tolerance = {
      {"sunrise", 1.5}, {"sunset", 1.5}, {"sun transit", 1.5},
      {"moonrise", 5},  {"moonset", 5},  {"moon transit", 5},
  };
  std::map<std::string, std::vector<double> > diffs, shown;
  int moonMisses = 0;
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.name) + " " + app::FormatDate(c.month, c.day, c.year));
    astro::SunMoonResult r =
        astro::SunMoonTimes(c.latitude, c.longitude, c.month, c.day, c.year, c.region);
    std::int32_t J = app::DayNumber(c.month, c.day, c.year);
    double midnight = J - 0.5 - r.UtcOffsetHours / 24.0;  // local midnight as a Julian date (UT)
    // Our clock hours of the date as a Julian date.
    auto ours = [&](double hours) { return midnight + hours / 24; };

    // The true events from half a day before the date to half a day after;
    // ours is matched with the nearest of each kind.
    Track sunTrack(SunOfDate, midnight - 0.7, midnight + 1.7);
    Track moonTrack(MoonOfDate, midnight - 0.7, midnight + 1.7);
    Events sun = FindEvents(sunTrack, c.latitude, c.longitude, LN_SOLAR_STANDART_HORIZON,
                            midnight - 0.5, midnight + 1.5);
    Events moon = FindEvents(moonTrack, c.latitude, c.longitude, LN_LUNAR_STANDART_HORIZON,
                             midnight - 0.5, midnight + 1.5);
    std::map<std::string, std::vector<double> > theirs = {
        {"sunrise", sun.rises},   {"sunset", sun.sets},   {"sun transit", sun.transits},
        {"moonrise", moon.rises}, {"moonset", moon.sets}, {"moon transit", moon.transits},
    };
    auto compare = [&](const std::string& event, double hours) {
      double best = 1e9;
      for (double t : theirs[event])
        if (std::fabs(ours(hours) - t) < std::fabs(best)) best = ours(hours) - t;
      double minutes = best * 1440;
      EXPECT_LE(std::fabs(minutes), tolerance.at(event)) << event;
      diffs[event].push_back(minutes);
      // The clock texts show the minutes cut down (transits are not shown).
      if (event.find("transit") == std::string::npos)
        shown[event].push_back(minutes - (hours * 60 - std::floor(hours * 60)));
    };
    // An event libnova puts inside the local day that our search did not
    // find may only lie close to midnight, where the search's time wraps.
    auto missing = [&](const std::string& event) {
      ++moonMisses;
      for (double t : theirs[event]) {
        double hours = (t - midnight) * 24;
        if (hours >= 0 && hours < 24) {
          EXPECT_TRUE(hours < 1 || hours > 23) << event << " at " << hours;
        }
      }
    };

    if (r.SunRises) {
      compare("sunrise", r.SunRise);
      compare("sunset", r.SunSet);
    }
    if (r.SunTransit >= 0) compare("sun transit", r.SunTransit);
    if (r.MoonRises)
      compare("moonrise", r.MoonRise);
    else
      missing("moonrise");
    if (r.MoonSets)
      compare("moonset", r.MoonSet);
    else
      missing("moonset");
    if (r.MoonRises && r.MoonSets) compare("moon transit", r.MoonTransit);

    // The illuminated fraction at local mean noon, cut to hundredths.
    double disk = ln_get_lunar_disk(J + c.longitude / 360);
    EXPECT_NEAR(r.Phase, disk, 0.03);
  }
  EXPECT_FALSE(astro::SunMoonTimes(41.85, 87.65, 1, 18, 1990).MoonRises);
  EXPECT_FALSE(astro::SunMoonTimes(41.85, 87.65, 2, 1, 1990).MoonSets);

  std::printf("Differences from libnova over %zu places and dates, minutes (ours - libnova):\n",
              std::size(CASES));
  auto stats = [](std::vector<double> a, double& median, double& worst) {
    std::sort(a.begin(), a.end());
    median = a[a.size() / 2];
    worst = 0;
    for (double x : a)
      if (std::fabs(x) > std::fabs(worst)) worst = x;
  };
  for (auto& [event, d] : diffs) {
    double median, worst, shownMedian, shownWorst;
    stats(d, median, worst);
    std::printf("  %-13s n=%2zu  median %+5.2f  worst %+5.2f", event.c_str(), d.size(), median,
                worst);
    if (!shown[event].empty()) {
      stats(shown[event], shownMedian, shownWorst);
      std::printf("   as shown: median %+5.2f  worst %+5.2f", shownMedian, shownWorst);
    }
    std::printf("\n");
  }
  std::printf("  moon events not found (near midnight or none that day): %d\n", moonMisses);
#endif
}

// Indianapolis keeps Eastern time: on 01-02-2027 the chart says "8:06 EST",
// and the true sunrise on the Eastern clock is that minute.
TEST(SunMoonOracle, IndianapolisSunriseOnTheEasternClock) {
#if !CREELBOX_HAVE_LIBNOVA
  GTEST_SKIP() << "libnova (libnova-dev) is not installed: the ephemeris comparison is skipped";
#else
  const double latitude = 39.77, longitude = 86.16;
  astro::ZoneClock clock = astro::ZoneAtLocalNoon("America/Indiana/Indianapolis", 1, 2, 2027);
  ASSERT_EQ(clock.OffsetSeconds, -5 * 3600);
  astro::SunMoonResult r = astro::SunMoonTimes(latitude, longitude, 1, 2, 2027, clock);
  EXPECT_EQ(r.SunRiseText, "  8:06  EST");
  const double midnight = app::DayNumber(1, 2, 2027) - 0.5 + 5 / 24.0;  // 00:00 EST in UT
  Track sunTrack(SunOfDate, midnight - 0.7, midnight + 1.7);
  Events sun =
      FindEvents(sunTrack, latitude, longitude, LN_SOLAR_STANDART_HORIZON, midnight, midnight + 1);
  ASSERT_EQ(sun.rises.size(), 1u);
  const double trueRise = (sun.rises[0] - midnight) * 24;
  EXPECT_NEAR(r.SunRise, trueRise, 1.5 / 60) << "libnova: " << trueRise;
  EXPECT_EQ(int(std::floor(trueRise)), 8);
  EXPECT_NEAR(trueRise * 60 - 8 * 60, 6.5, 1.5) << "the sixth minute past eight";
#endif
}

}  // namespace
