#include "astro/chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/dates.h"
#include "app/dialogs.h"
#include "astro/chartplan.h"
#include "astro/dateentry.h"
#include "astro/feeding.h"
#include "astro/placezone.h"
#include "astro/sunmoon.h"
#include "astro/zoneclock.h"
#include "tui/tui.h"

namespace astro {

using app::Date2Julian;
using app::Julian2Date;
using app::SplitDate;

namespace {

constexpr int CHART_HELP_TOPIC = 47;
constexpr int SPECIAL_KEYS_TOPIC = 57;
constexpr int F10_HOTKEY = 68;

constexpr tui::Attr CHART_ATTR = 0x13;
constexpr tui::Attr LABEL_ATTR = 27;   // light cyan on blue
constexpr tui::Attr VALUE_ATTR = 26;   // light green on blue
constexpr tui::Attr NOTE_ATTR = 30;    // yellow on blue
constexpr tui::Attr CALC_ATTR = 0x9F;  // blinking bright white on blue
constexpr tui::Attr SUN_ATTR = 31;
constexpr tui::Attr MOON_ATTR = tui::MakeAttr(7, 1);

constexpr const char* CHART_TITLE = "Primary / Secondary Feeding Times";
constexpr const char* NO_LOCATION_MESSAGE = "You Must First Select a Geographic Location";

// The scroll column keeps to 25..61 in steps of 4 from 41: the 77 visible
// columns then run from an hour and a half before midnight to 17:30, or from
// 7:30 to an hour and a half past the next midnight.
constexpr int FIRST_SCROLL = 41;

// The time line, 101 characters a row; the bottom half mirrors the top and
// rows 5-7 are left for the bars.
std::string LineA() {
  std::string s(101, ' ');
  s.replace(1, 8, "Midnight");
  s.replace(49, 4, "Noon");
  s.replace(94, 7, "Evening");
  return s;
}
std::string LineB() {
  std::string s(101, ' ');
  for (int h = 0; h <= 24; ++h) {
    s[std::size_t(2 + 4 * h)] = char('0' + h / 10);
    s[std::size_t(3 + 4 * h)] = char('0' + h % 10);
  }
  return s;
}
std::string LineC() {
  std::string s(101, ' ');
  for (int h = 0; h <= 24; ++h) s[std::size_t(2 + 4 * h)] = '\xB3';
  return s;
}
std::string Rule(char left, char middle, char right) {
  std::string s(101, ' ');
  s[2] = left;
  for (int p = 4; p <= 98; ++p) s[std::size_t(p - 1)] = middle;
  s[98] = right;
  return s;
}

void DrawChartPicture() {
  const std::string a = LineA(), b = LineB(), c = LineC();
  const std::string rows[11] = {
      a, b, c, Rule('\xC0', '\xC1', '\xD9'), "", "", "", Rule('\xDA', '\xC2', '\xBF'), c, b, a};
  for (int r = 0; r < 11; ++r)
    if (!rows[r].empty()) tui::PrintCentred(r + 1, CHART_ATTR, rows[r]);
}

// The bar text at every column of the copies, clipped to the virtual window.
void PrintBar(int row, std::initializer_list<int> columns, tui::Attr attr, const std::string& bar) {
  for (int col : columns) tui::PrintAt(row, col, attr, bar);
}

struct Chart {
  Chart(const app::AppState& s, std::string& l) : state(s), location(l) {}
  const app::AppState& state;
  std::string& location;
  int chartWindow = 0, infoWindow = 0;
  std::int32_t today = 0, start = 0;  // Jc and J0
  std::string dateText;
  std::int16_t month = 0, day = 0, year = 0;
  int scroll = FIRST_SCROLL;
  // Slot 0 is the location the chart was opened with; slots 1-3 the spots
  // chosen before it in this run, most recent first. Empty ones are skipped.
  std::array<std::string, 4> slots;
  int slot = 0;
  // The zone of the location shown ("" = the rule), found once per location.
  std::string zoneOf = "\n", zone;
};

void WriteTitle() { app::WindowTitle(24, 79, 2, 0, 19, CHART_TITLE); }

void DrawInformation(Chart& c, const SunMoonResult* result) {
  tui::SelectWindow(c.infoWindow);
  tui::PrintAt(1, 1, CHART_ATTR, std::string(79, ' '));
  if (!result) {
    tui::PrintCentred(1, CALC_ATTR, "\xAE\xAE\xAE Calculating \xAF\xAF\xAF ");
    tui::PrintAt(3, 3, LABEL_ATTR, "Location :");
    tui::PrintAt(3, 15, VALUE_ATTR,
                 c.location + std::string(54 - std::min<std::size_t>(54, c.location.size()), ' '));
    tui::PrintAt(5, 2, LABEL_ATTR,
                 " Sun Rise :                   Sun Set :                    Length :      ");
    tui::PrintAt(7, 2, LABEL_ATTR,
                 "Moon Rise :                  Moon Set :                    Length :      ");
    tui::PrintAt(9, 7, LABEL_ATTR, "Date :                Phase :          Mean Age :       Days ");
    tui::PrintAt(9, 15, NOTE_ATTR, c.dateText);
    tui::DisplayWindow(c.infoWindow, 13, 0, 11, 77);
    return;
  }
  PrintSunMoonTimes(*result);
  tui::PrintAt(1, 3, NOTE_ATTR, "F10 = Special Keys");
  tui::PrintCentred(1, CHART_ATTR, "\x11- Scroll Display -\x10");
}

void DrawBars(Chart& c, const SunMoonResult& r, double latitude) {
  const auto& tables = c.state;
  int sunWidth =
      tables
          .BarWidthBySeason[std::size_t(SeasonIndex(c.month))][std::size_t(LatitudeBand(latitude))];
  int moonIndex = r.MoonIndex < 0 ? 0 : r.MoonIndex > 14 ? 14 : r.MoonIndex;
  int moonWidth = tables.BarWidthByMoon[std::size_t(moonIndex)];
  const std::string sunBar = app::ProgressBarText(sunWidth);
  const std::string moonBar = app::ProgressBarText(moonWidth);

  tui::SelectWindow(c.chartWindow);
  for (int row = 5; row <= 7; ++row) tui::PrintAt(row, 1, SUN_ATTR, std::string(150, ' '));
  // A bar starts at the quarter hour of its transit, shifted left by half its
  // length: four columns an hour from the midnight tick.
  int s = BarColumn(r.SunTransit, int(sunBar.size()));
  PrintBar(5, {s}, SUN_ATTR, sunBar);
  PrintBar(6, {s, s - 48, s + 48}, SUN_ATTR, sunBar);
  PrintBar(7, {s, s - 48, s + 48}, SUN_ATTR, sunBar);
  // The moon's bars go over the sun's where they meet; the opposite transit
  // comes about 12 h 25 min away, and a transit near either midnight also
  // shows the neighbouring day's, about 25 hours off.
  int m = BarColumn(r.MoonTransit, int(moonBar.size()));
  for (int row = 6; row <= 7; ++row) {
    if (row == 6)
      PrintBar(row, {m}, MOON_ATTR, moonBar);
    else
      PrintBar(row, {m - 49, m + 50, m}, MOON_ATTR, moonBar);
    if (m < 43) PrintBar(row, {m + 100}, MOON_ATTR, moonBar);
    if (m > 115) PrintBar(row, {m - 99}, MOON_ATTR, moonBar);
  }
  tui::ScrollWindowTo(c.chartWindow, 1, c.scroll);
  WriteTitle();
}

// The day's figures on the place's clock: its zone's on that day, or for a
// place without a zone the rule's, marked so.
SunMoonResult DayFigures(Chart& c, double latitude, double longitude) {
  if (c.zoneOf != c.location) {
    c.zoneOf = c.location;
    c.zone = LocationZone(c.state, c.location);
  }
  if (!c.zone.empty())
    return SunMoonTimes(latitude, longitude, c.month, c.day, c.year,
                        ZoneAtLocalNoon(c.zone, c.month, c.day, c.year));
  std::string region = c.location.size() > 20 ? c.location.substr(20, 2) : std::string();
  SunMoonResult r = SunMoonTimes(latitude, longitude, c.month, c.day, c.year, region);
  MarkRuleZone(r);
  return r;
}

void Compute(Chart& c) {
  c.dateText = Julian2Date(c.today, c.month, c.day, c.year);
  DrawInformation(c, nullptr);
  double latitude = LocationLatitude(c.location);
  double longitude = LocationLongitude(c.location);
  SunMoonResult r = DayFigures(c, latitude, longitude);
  DrawInformation(c, &r);
  DrawBars(c, r, latitude);
}

// The next slot that holds a location, stepping `step` (1 or -1) around 0..3.
void StepSlot(Chart& c, int step) {
  for (int tries = 0; tries < 4; ++tries) {
    c.slot = (c.slot + step + 4) % 4;
    if (!c.slots[std::size_t(c.slot)].empty()) break;
  }
  c.location = c.slots[std::size_t(c.slot)];
}

void ShowMonth(const Chart& c) {
  tui::PopupCalendar(12, 22, c.month, c.day, c.year, SUN_ATTR, 2, 1, 0);
  app::WaitKey();
  tui::CloseTopWindow();
}

void EnterDate(Chart& c) {
  std::string text = c.dateText;
  DateEntryDialog(text, c.state.HelpContext);
  std::int16_t m, d, y;
  SplitDate(text, m, d, y);
  c.today = Date2Julian(m, d, y);
}

// T: the day's periods as clock times; C: a month of them to a calendar file.
void PlanningKey(const Chart& c) {
  const std::string key = tui::LastKey();
  if (key.size() != 1) return;
  const char letter = char(std::toupper(static_cast<unsigned char>(key[0])));
  if (letter == 'T') ShowDayPeriods(c.state, c.location, c.today);
  if (letter == 'C') WriteCalendarFile(c.state, c.location, c.today);
  if (letter == 'T' || letter == 'C') WriteTitle();
}

}  // namespace

namespace {

// The chart's windows: the picture, scrolled to the morning, and the
// information window over it.
void OpenChartWindows(Chart& c) {
  c.chartWindow = tui::NewWindowHandle();
  tui::DefineWindow(c.chartWindow, 24, 159, CHART_ATTR, 2, 0, 1, tui::WF_CLOSE);
  DrawChartPicture();
  tui::ScrollWindowTo(c.chartWindow, 1, FIRST_SCROLL);
  tui::DisplayWindow(c.chartWindow, 0, 0, 24, 79);
  WriteTitle();
  c.infoWindow = tui::NewWindowHandle();
  tui::DefineWindow(c.infoWindow, 13, 79, CHART_ATTR, 0, 0, 0, tui::WF_CLOSE);
}

// Up and Down a day, PgUp and PgDn two weeks, Home the first day, the slot
// keys the next or the last spot; false when the event is none of them.
bool StepDayOrSpot(Chart& c, int event) {
  switch (event) {
    case tui::EV_UP:
    case tui::EV_VUP:
      c.today += 1;
      break;
    case tui::EV_DOWN:
    case tui::EV_VDOWN:
      c.today -= 1;
      break;
    case tui::EV_PGUP:
      c.today += 14;
      break;
    case tui::EV_PGDN:
      c.today -= 14;
      break;
    case tui::EV_HOME:
      c.today = c.start;
      break;
    case tui::EV_CTRL_HOME:
      StepSlot(c, 1);
      break;
    case tui::EV_CTRL_END:
      StepSlot(c, -1);
      break;
    default:
      return false;
  }
  Compute(c);
  return true;
}

// One event on the chart; false when it closes the chart.
bool ChartEvent(Chart& c, int event) {
  if (StepDayOrSpot(c, event)) return true;
  switch (event) {
    case tui::EV_ENTER:
    case tui::EV_ESC:
    case tui::EV_RIGHT_BUTTON:
      return false;
    case tui::EV_F1:
      app::ShowHelpTopic(CHART_HELP_TOPIC);
      WriteTitle();
      break;
    case tui::EV_HOTKEY:
      if (tui::GetEvent(tui::Q_HOTKEY) == F10_HOTKEY) app::ShowHelpTopic(SPECIAL_KEYS_TOPIC);
      WriteTitle();
      break;
    case tui::EV_LEFT:
    case tui::EV_HLEFT:
      if (c.scroll >= 27) c.scroll -= 4;
      tui::ScrollWindowTo(c.chartWindow, 1, c.scroll);
      WriteTitle();
      break;
    case tui::EV_RIGHT:
    case tui::EV_HRIGHT:
      if (c.scroll <= 60) c.scroll += 4;
      tui::ScrollWindowTo(c.chartWindow, 1, c.scroll);
      WriteTitle();
      break;
    case tui::EV_END:
    case tui::EV_INS:
      ShowMonth(c);
      break;
    case tui::EV_DEL:
      EnterDate(c);
      Compute(c);
      break;
    case tui::EV_KEY:
      PlanningKey(c);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void SolarLunarChart(const app::AppState& state, const std::string& dateText,
                     std::string& locationText) {
  Chart c(state, locationText);
  SplitDate(dateText, c.month, c.day, c.year);
  c.today = c.start = Date2Julian(c.month, c.day, c.year);
  if (tui::TrimRight(locationText).empty()) {
    app::Beep();
    app::ShowMessage(NO_LOCATION_MESSAGE);
    return;
  }
  c.slots[0] = locationText;
  int filled = 1;
  for (const std::string& spot : state.RecentLocations)
    if (!tui::TrimRight(spot).empty() && tui::TrimRight(spot) != tui::TrimRight(locationText))
      c.slots[std::size_t(filled++)] = spot;

  OpenChartWindows(c);
  Compute(c);
  for (;;) {
    tui::HideCursor();
    if (!ChartEvent(c, tui::GetEvent(0))) break;
  }
  tui::CloseWindow(c.infoWindow);
  tui::CloseWindow(c.chartWindow);
}

}  // namespace astro
