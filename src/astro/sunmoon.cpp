#include "astro/sunmoon.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/dates.h"
#include "tui/tui.h"

namespace astro {

using app::DayNumber;
using app::LOWEST_YEAR;
namespace {

// A few constants are single-precision values in this method; they are held
// as exactly those values so the results match the program's to the minute.
constexpr double S(float v) { return double(v); }

constexpr double PI = 3.141592654;  // as the method has it, not full-precision pi
constexpr double TWOPI = 2 * PI;
constexpr double DR = PI / 180;
constexpr double EPS = 0.409095;  // obliquity of the ecliptic
constexpr double ECC = 0.016728;  // eccentricity of the earth's orbit
constexpr double SUN_ALT = S(-0.014539f);
constexpr double MOON_ALT = S(0.0019441f);
constexpr double SUN_STEP = S(0.00274f);
constexpr double ZONE_BIAS = S(0.33f);
constexpr double TIME_A = S(2.2e-8f), TIME_B = S(0.00059f);
constexpr double MONTH_27 = S(27.342f);
constexpr double SYNODIC_100 = S(2953.06f);
constexpr double MOON_EPS = S(0.0001f);
constexpr double MOON_RELAX = S(1.035f);
constexpr double MICRO = S(1e-6f);

constexpr std::int32_t DAY_1980 = 2444240;          // 1 January 1980
constexpr std::int32_t SUNDAY_1989 = 2447689;       // Sunday 11 June 1989
constexpr std::int32_t MOON_INDEX_EPOCH = 2447928;  // 5 February 1990, moon index 13

// Zone names for the meridians 60, 75, ..., 150 degrees west: standard time
// (0-6), then daylight time (7-13).
constexpr std::string_view ZONE_NAMES = "ASTESTCSTMSTPSTYSTASTADTEDTCDTMDTPDTYDTADT";
constexpr int NAMED_ZONES = 7;

// An angle in [0, 2 PI) from its sine and cosine parts.
double Atn2(double y, double x) {
  double a;
  if (x == 0) {
    a = PI / 2;
    if (y < 0) a = -a;
  } else {
    a = std::atan(y / x);
  }
  if (x < 0) a += PI;
  if (a < 0) a += TWOPI;
  return a;
}

struct Sun {
  double L, lambda, delta, alpha;
};
struct Moon {
  double lambda, alpha, delta, E;
};

// Everything the time conversions share for one date and place.
struct Setup {
  double phi, lambda, mu;  // latitude, longitude, zone meridian (radians, west positive)
  std::int32_t J;
  double c, t;  // day-count correction, day count at local mean noon
  double L;     // the sun's mean longitude at t, fixed for every conversion
};

Sun SunPosition(double t) {
  Sun s;
  double M = 6.23471229 + 0.01720197 * t;
  s.L = 4.88376619 + 0.017202791 * t;
  s.L = Atn2(std::sin(s.L), std::cos(s.L));
  double Q = 2 * ECC * std::sin(M) + 1.25 * ECC * ECC * std::sin(2 * M);
  s.lambda = s.L + Q;
  double x = std::sin(s.lambda) * std::sin(EPS);
  s.delta = Atn2(x, std::sqrt(1 - x * x));
  s.alpha = Atn2(std::sin(s.lambda) * std::cos(EPS), std::cos(s.lambda));
  if (s.delta > PI) s.delta -= TWOPI;
  return s;
}

Moon MoonPosition(double d) {
  Moon m;
  double Mm = 1.5473615 + 0.228027146 * d;
  double Ms = 6.23471229 + 0.01720197 * d;
  double Lm = 1.3640104 + 0.229971502 * d;
  m.E = 2.7634272 + 0.212768711 * d;
  double F = 4.9960811 + 0.230895721 * d;
  m.lambda = Lm + MICRO * (109760 * std::sin(Mm) - 22236 * std::sin(Mm - 2 * m.E) +
                           11490 * std::sin(2 * m.E) + 3728 * std::sin(2 * Mm) -
                           3232 * std::sin(Ms) - 1996 * std::sin(2 * F));
  double beta = MICRO * (89503 * std::sin(F) + 4897 * std::sin(Mm + F) + 4847 * std::sin(Mm - F) -
                         3023 * std::sin(F - 2 * m.E));
  double cb = std::cos(beta), sb = std::sin(beta);
  m.alpha =
      Atn2(cb * std::sin(m.lambda) * std::cos(EPS) - sb * std::sin(EPS), cb * std::cos(m.lambda));
  m.delta = Atn2(cb * std::sin(m.lambda) * std::sin(EPS) + sb * std::cos(EPS),
                 cb * std::cos(m.lambda) / std::cos(m.alpha));
  if (m.delta > PI) m.delta -= TWOPI;
  return m;
}

// The hour angle at which a body of declination delta reaches h (h stands
// where the sine of the altitude would). x is kept for the caller's tests:
// |x| > 1 means there is no such hour angle.
struct HourAngle {
  double x, H;
};
HourAngle HourAngleAt(const Setup& s, double h, double delta) {
  HourAngle a;
  a.x = (h - std::sin(s.phi) * std::sin(delta)) / (std::cos(delta) * std::cos(s.phi));
  a.H = std::fabs(a.x) > 1 ? 0 : Atn2(std::sqrt(1 - a.x * a.x), a.x);
  return a;
}

// Zone time, as an angle from the zone's midnight, when a body of right
// ascension alpha stands at hour angle H.
double ZoneTimeAngle(const Setup& s, double H, double alpha) {
  double V = H + alpha + s.lambda - s.mu - s.L - PI;
  return Atn2(std::sin(V), std::cos(V));
}

constexpr double Hours(double angle) { return angle * 24 / TWOPI; }

// The moon's rise (k = -1), set (+1) or transit (0) by a short fixed-point
// search from zone noon. Returns whether it converged; T is the time angle
// found, or the last estimate.
bool MoonEvent(const Setup& s, int k, double& T) {
  T = PI;
  for (int pass = 0; pass < 5; ++pass) {
    double P = T;
    double d = (s.J - DAY_1980) + s.c + (s.mu + T) / TWOPI;
    Moon m = MoonPosition(d);
    if (std::fabs(s.phi - m.delta) > PI / 2) return false;
    double H = 0;
    if (k != 0) {
      HourAngle a = HourAngleAt(s, MOON_ALT, m.delta);
      if (std::fabs(a.x) > 1) return false;
      H = a.H;
    }
    T = ZoneTimeAngle(s, k * H, m.alpha);
    if (std::fabs(T - P) < MOON_EPS) return true;
    T = P + MOON_RELAX * (T - P);
    while (T < 0) T += TWOPI;
  }
  return false;
}

// 1 for Sunday through 6 for Friday, 0 for Saturday; the remainder is taken
// floored so that dates before 11 June 1989 get the same weekdays.
int WeekdayFromSunday(std::int32_t J) {
  int w = int((J - SUNDAY_1989 + 1) % 7);
  return w < 0 ? w + 7 : w;
}

// The Sunday on or after a day number.
std::int32_t SundayFrom(std::int32_t J) {
  int w = WeekdayFromSunday(J);  // 1 = Sunday
  return J + (8 - w) % 7;
}

bool DaylightTime(std::int32_t J, int year) {
  if (year >= 2007) {
    // Second Sunday of March to the first Sunday of November: sunrise on
    // either Sunday comes after the 2 a.m. change.
    std::int32_t start = SundayFrom(DayNumber(3, 1, year)) + 7;
    std::int32_t end = SundayFrom(DayNumber(11, 1, year));
    return J >= start && J < end;
  }
  // The year day of the Sunday on or before the date (the date's own on a Saturday).
  int N = int(J - DayNumber(1, 1, year)) + 1;
  int w = WeekdayFromSunday(J);
  int S = w > 0 ? N - w + 1 : N;
  return S >= 96 && S <= 298;
}

bool NeverDaylight(std::string_view region) {
  while (!region.empty() && region.front() == ' ') region.remove_prefix(1);
  while (!region.empty() && region.back() == ' ') region.remove_suffix(1);
  if (region.size() != 2) return false;
  char a = char(std::toupper(static_cast<unsigned char>(region[0])));
  char b = char(std::toupper(static_cast<unsigned char>(region[1])));
  return (a == 'A' && b == 'Z') || (a == 'H' && b == 'I');
}

// The shortest decimal text of a value, a blank before it when it is not
// negative, no zero before the point, at most two digits after it.
std::string NumberText(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  std::size_t point = s.find('.');
  if (point != std::string::npos && s.size() > point + 3) s.resize(point + 3);
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return v >= 0 ? " " + s : s;
}

// A moon index of 0 or 13 at the ends of each 27.342-day cycle, counted from
// 5 February 1990 both ways.
int MoonIndexOf(std::int32_t J) {
  double A = std::fabs(double(J - MOON_INDEX_EPOCH));
  int a = int(std::nearbyint(A - std::floor(A / MONTH_27) * MONTH_27));
  int index = std::abs(13 - a);
  if (a > 13) index -= 1;
  return index;
}

}  // namespace

std::string FormatClock(double hours, std::string_view suffix) {
  double h = std::floor(hours);
  long long hh = (long long)h;
  long long mm = (long long)std::floor((hours - h) * 60);
  std::string hour = (hh >= 0 ? " " : "") + std::to_string(hh);
  hour = ("   " + hour).substr(hour.size());
  std::string minute = "00" + std::to_string(mm);
  minute = minute.substr(minute.size() - 2);
  return hour + ":" + minute + std::string(suffix);
}

namespace {

// The place, the date and the clock, set up for the time conversions.
Setup MakeSetup(double latitude, double longitude, int month, int day, int year) {
  Setup s;
  s.phi = latitude * DR;
  s.lambda = longitude * DR;
  s.mu = 0;
  s.J = DayNumber(month, day, year);
  double t0 = (s.J - DAY_1980) + 0.5 + s.lambda / TWOPI;
  s.c = t0 * TIME_A + TIME_B;
  s.t = t0 + s.c;
  s.L = 0;
  return s;
}

// Everything but the zone, which the caller has put into s.mu and r.Zone.
void ComputeEvents(Setup& s, SunMoonResult& r) {
  r.MoonIndex = MoonIndexOf(s.J);
  std::string suffix = "  " + r.Zone;
  std::string noEvent = " ** **" + suffix;

  // The sun, once, at local mean noon; its mean longitude serves every
  // later conversion.
  Sun sun = SunPosition(s.t);
  s.L = sun.L;
  HourAngle a = HourAngleAt(s, SUN_ALT, sun.delta);
  if (std::fabs(a.x) < 1) {
    double H0 = a.H;
    // The first-order effect of the sun's change of declination between
    // noon and the event; the same for both.
    double D = SUN_STEP * H0 * std::sin(EPS) * std::cos(sun.lambda) * std::sin(s.phi) /
               (std::sin(H0) * std::cos(s.phi) * std::pow(std::cos(sun.delta), 3));
    r.SunRises = true;
    r.SunRise = Hours(ZoneTimeAngle(s, -H0, sun.alpha) + D);
    r.SunSet = Hours(ZoneTimeAngle(s, H0, sun.alpha) + D);
    r.SunLength = r.SunSet - r.SunRise;
    if (r.SunSet < r.SunRise) r.SunLength += 24;
    r.SunRiseText = FormatClock(r.SunRise, suffix);
    r.SunSetText = FormatClock(r.SunSet, suffix);
  } else {
    // Up all day or down all day: the sun's height at its upper transit
    // tells which (the sign of x would too, but not at a pole, where the
    // cosine of the latitude comes out a hair below zero).
    r.SunLength = std::cos(s.phi - sun.delta) > SUN_ALT ? 24 : 0;
    r.SunRiseText = r.SunSetText = noEvent;
  }
  r.SunTransit = std::fabs(s.phi - sun.delta) > PI / 2 ? -1 : Hours(ZoneTimeAngle(s, 0, sun.alpha));
  r.SunLengthText = FormatClock(r.SunLength);

  double T;
  r.MoonRises = MoonEvent(s, -1, T);
  r.MoonRise = Hours(T);
  r.MoonRiseText = r.MoonRises ? FormatClock(r.MoonRise, suffix) : noEvent;
  r.MoonSets = MoonEvent(s, +1, T);
  r.MoonSet = Hours(T);
  r.MoonLength = r.MoonSet - r.MoonRise;
  if (r.MoonSets) {
    if (r.MoonSet < r.MoonRise) r.MoonLength += 24;
    r.MoonSetText = FormatClock(r.MoonSet, suffix);
  } else {
    r.MoonSetText = noEvent;
  }
  if (!MoonEvent(s, 0, T)) T += (TWOPI - 1.5) / 24;
  r.MoonTransit = Hours(T);
  r.MoonLengthText = FormatClock(r.MoonLength);

  Moon moon = MoonPosition(s.t);
  r.Phase = std::floor(50 * std::cos(PI - (moon.lambda - sun.lambda)) + 50) / 100;
  r.Age = std::floor(Atn2(std::sin(moon.E), std::cos(moon.E)) * SYNODIC_100 / TWOPI) / 100;
  r.PhaseText = NumberText(r.Phase);
  r.AgeText = NumberText(r.Age);
}

}  // namespace

SunMoonResult SunMoonTimes(double latitude, double longitude, int month, int day, int year,
                           std::string_view region) {
  SunMoonResult r;
  if (year < LOWEST_YEAR) year = LOWEST_YEAR;

  // Zone meridian: the longitude's nearest multiple of 15 degrees, with the
  // boundary pulled 2.55 degrees west of halfway (85.05 between 75 and 90).
  int Z = int(std::floor(longitude / 15 + ZONE_BIAS)) * 15;
  int z = Z / 15 - 4;
  Setup s = MakeSetup(latitude, longitude, month, day, year);
  s.mu = Z * DR;

  // Meridians outside the named zones keep their standard time and name
  // their offset from universal time instead.
  bool named = z >= 0 && z < NAMED_ZONES;
  r.ZoneMeridian = Z;
  r.Daylight = named && !NeverDaylight(region) && DaylightTime(s.J, year);
  if (r.Daylight) {
    z += NAMED_ZONES;
    s.mu -= 15 * DR;
  }
  r.UtcOffsetHours = -Z / 15 + (r.Daylight ? 1 : 0);
  r.UtcOffsetSeconds = r.UtcOffsetHours * 3600;
  if (named) {
    r.Zone = std::string(ZONE_NAMES.substr(3 * z, 3));
  } else {
    r.Zone = "UT";
    if (r.UtcOffsetHours > 0) r.Zone += "+" + std::to_string(r.UtcOffsetHours);
    if (r.UtcOffsetHours < 0) r.Zone += std::to_string(r.UtcOffsetHours);
  }
  ComputeEvents(s, r);
  return r;
}

SunMoonResult SunMoonTimes(double latitude, double longitude, int month, int day, int year,
                           const ZoneClock& clock) {
  SunMoonResult r;
  if (year < LOWEST_YEAR) year = LOWEST_YEAR;
  Setup s = MakeSetup(latitude, longitude, month, day, year);
  // The clock's meridian, west positive: 15 degrees an hour, 240 seconds a degree.
  s.mu = (-clock.OffsetSeconds / 240.0) * DR;
  r.ByRule = false;
  r.Daylight = clock.Daylight;
  r.UtcOffsetSeconds = clock.OffsetSeconds;
  r.UtcOffsetHours = clock.OffsetSeconds / 3600;
  r.ZoneMeridian = int(std::lround(-clock.OffsetSeconds / 3600.0)) * 15;
  r.Zone = clock.Abbreviation;
  ComputeEvents(s, r);
  return r;
}

void MarkRuleZone(SunMoonResult& r) {
  const std::string plain = "  " + r.Zone, marked = " ~" + r.Zone;
  for (std::string* text : {&r.SunRiseText, &r.SunSetText, &r.MoonRiseText, &r.MoonSetText})
    if (text->size() >= plain.size() &&
        text->compare(text->size() - plain.size(), plain.size(), plain) == 0)
      text->replace(text->size() - plain.size(), plain.size(), marked);
}

void PrintSunMoonTimes(const SunMoonResult& r) {
  constexpr tui::Attr GREEN = 26;
  tui::PrintAt(5, 14, GREEN, r.SunRiseText);
  tui::PrintAt(5, 42, GREEN, r.SunSetText);
  tui::PrintAt(5, 69, GREEN, r.SunLengthText);
  tui::PrintAt(7, 14, GREEN, r.MoonRiseText);
  tui::PrintAt(7, 42, GREEN, r.MoonSetText);
  tui::PrintAt(7, 69, GREEN, r.MoonLengthText);
  tui::PrintAt(9, 37, GREEN, r.PhaseText);
  tui::PrintAt(9, 56, GREEN, r.AgeText);
}

}  // namespace astro
