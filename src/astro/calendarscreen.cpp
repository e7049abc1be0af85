#include "astro/calendarscreen.h"

#include <algorithm>
#include <cstdint>

#include "app/dates.h"
#include "app/dialogs.h"
#include "astro/dateentry.h"

namespace astro {

using app::SplitDate;

namespace {

constexpr int CALENDAR_HELP_TOPIC = 39;
constexpr tui::Attr SCREEN_ATTR = 0x3B;  // light cyan on cyan
constexpr tui::Attr KEY_ATTR = 62;       // yellow on cyan
constexpr tui::Attr ACTION_ATTR = 63;    // bright white on cyan
constexpr tui::Attr MONTH_ATTR = 31;

// The five key lines that a click stands in for, in zone order 1..5.
struct KeyZone {
  int row, col, width;
  int event;
};
constexpr KeyZone ZONES[] = {
    {17, 1, 38, tui::EV_HOME},  {19, 1, 38, tui::EV_UP},    {21, 1, 38, tui::EV_DOWN},
    {19, 40, 38, tui::EV_PGUP}, {21, 40, 38, tui::EV_PGDN},
};

void DrawKeyTexts() {
  tui::PrintScreen(17, 22, KEY_ATTR, "Use HOME to :");
  tui::PrintScreen(17, 36, ACTION_ATTR, "Return to Current Month");
  // In the PC character set \x18 and \x1A are the up and right arrows, \x19 and \x1B below the
  // down and left ones.
  tui::PrintScreen(19, 6, KEY_ATTR, "Use \x18 or \x1A to :");
  tui::PrintScreen(19, 22, ACTION_ATTR, "Increment Month");
  tui::PrintScreen(21, 6, KEY_ATTR, "Use \x19 or \x1B to :");
  tui::PrintScreen(21, 22, ACTION_ATTR, "Decrement Month");
  tui::PrintScreen(19, 48, KEY_ATTR, "Use PgUp to :");
  tui::PrintScreen(19, 62, ACTION_ATTR, "Increment Year");
  tui::PrintScreen(21, 48, KEY_ATTR, "Use PgDn to :");
  tui::PrintScreen(21, 62, ACTION_ATTR, "Decrement Year");
}

// Where the calendar window stands and what its days look like.
constexpr int MONTH_ROW = 4, MONTH_COL = 22, MONTH_ROWS = 11, MONTH_COLS = 38;
constexpr tui::Attr FISHED_ATTR = 0x1E;  // yellow on blue
constexpr char FISHED_MARK = '\xFE';     // a small square after the day's number
constexpr int FIRST_DAY_ZONE = 6;        // zones 6..36 are the days 1..31
constexpr int FISHED_FRAME_ATTR = 0x1F;

struct Screen {
  std::string& dateText;
  const tui::HelpContext& help;
  const CalendarTrips& trips;
  int window = 0;
  std::int16_t month = 0, day = 0, year = 0;
};

// The trips of one day, or null.
const app::TripDay* FishedDay(const Screen& s, int day) {
  if (!s.trips.Days || day < 1) return nullptr;
  const auto& days = s.trips.Days->Days;
  const std::int32_t date = app::TripDayDate(s.month, day, s.year);
  auto at = std::lower_bound(days.begin(), days.end(), date,
                             [](const app::TripDay& d, std::int32_t v) { return d.Date < v; });
  return at != days.end() && at->Date == date ? &*at : nullptr;
}

// "[ 3 trips, 17 fish ]" of the shown month.
std::string MonthTotals(const Screen& s) {
  if (!s.trips.Days->Readable) return "[ the log cannot be read ]";
  long trips = 0, fish = 0;
  for (int d = 1; d <= tui::DaysInMonth(s.month, s.year); ++d)
    if (const app::TripDay* t = FishedDay(s, d)) {
      trips += t->Trips;
      fish += t->Fish;
    }
  if (trips == 0) return "[ no trips ]";
  return "[ " + std::to_string(trips) + (trips == 1 ? " trip, " : " trips, ") +
         std::to_string(fish) + " fish ]";
}

// The fished days in yellow with their mark, the totals on the bottom of the
// frame, and a mouse zone over each day so that a click chooses it.
void MarkFishedDays(const Screen& s) {
  const int first = tui::FirstWeekday(s.month, s.year);
  for (int d = 1; d <= 31; ++d) tui::DefineMouseZone(FIRST_DAY_ZONE + d - 1, 0, 0, 0, 0);
  for (int d = 1; d <= tui::DaysInMonth(s.month, s.year); ++d) {
    const int at = 5 * first + 5 * d - 4;  // the day's digits in the month's grid
    const int row = 4 + at / 35, col = 2 + at % 35;
    tui::DefineMouseZone(FIRST_DAY_ZONE + d - 1, MONTH_ROW + row, MONTH_COL + col - 1, 1, 5);
    if (!FishedDay(s, d)) continue;
    // The chosen day keeps its own colour, with the mark.
    const tui::Attr attr = d == s.day ? tui::CalendarDayAttr(MONTH_ATTR) : FISHED_ATTR;
    const std::string digits = d < 10 ? " " + std::to_string(d) : std::to_string(d);
    tui::PrintAt(row, col, attr, digits + FISHED_MARK);
  }
  const std::string totals = MonthTotals(s);
  tui::PrintScreen(MONTH_ROW + MONTH_ROWS - 1, MONTH_COL + (MONTH_COLS - int(totals.size())) / 2,
                   FISHED_FRAME_ATTR, totals);
}

void ShowMonth(const Screen& s) {
  tui::HideMouse();
  tui::PopupCalendar(MONTH_ROW, MONTH_COL, s.month, s.day, s.year, MONTH_ATTR, 2, 1, 0);
  if (s.trips.Days) MarkFishedDays(s);
  tui::ShowMouse();
  tui::HideCursor();
}

void Reshow(const Screen& s) {
  tui::CloseTopWindow();
  ShowMonth(s);
}

// The next fished day of the shown month after the chosen one (step 1) or
// before it (step -1), round the month; the chosen day when there is none.
int NextFishedDay(const Screen& s, int step) {
  const int n = tui::DaysInMonth(s.month, s.year);
  int d = s.day < 1 || s.day > n ? (step > 0 ? 0 : n + 1) : s.day;
  for (int tries = 0; tries < n; ++tries) {
    d += step;
    if (d < 1) d = n;
    if (d > n) d = 1;
    if (FishedDay(s, d)) return d;
  }
  return s.day;
}

// The event a click on a key line stands for; other events as they came. A
// click on a day chooses it.
int KeyOfEvent(Screen& s, int event) {
  if (event != tui::EV_ZONE_B_PRESS) return event;
  int zone = tui::GetEvent(tui::Q_ZONE_B);
  if (zone >= 1 && zone <= 5) return ZONES[zone - 1].event;
  const int day = zone - FIRST_DAY_ZONE + 1;
  if (day >= 1 && day <= tui::DaysInMonth(s.month, s.year) && day != s.day) {
    s.day = std::int16_t(day);
    Reshow(s);
  }
  return tui::EV_NONE;
}

// Tab and Shift-Tab go from one fished day to the next.
void FishedDayKey(Screen& s) {
  const std::string key = tui::LastKey();
  int step = key == "\t" ? 1 : key == std::string("\0", 1) + char(tui::scan::SHIFT_TAB) ? -1 : 0;
  if (step == 0 || !s.trips.Days) return;
  const int day = NextFishedDay(s, step);
  if (day == s.day) return;
  s.day = std::int16_t(day);
  Reshow(s);
}

// Enter on a fished day shows its first trip and comes back to the month;
// true when it did (otherwise Enter leaves the calendar).
bool OpenFishedDay(const Screen& s) {
  const app::TripDay* fished = FishedDay(s, s.day);
  if (!fished || !s.trips.OpenTrip) return false;
  s.trips.OpenTrip(fished->FirstRecord);
  return true;
}

// Moves the shown month by months or years; the day chosen stays behind.
void StepMonth(Screen& s, int months, int years) {
  int m = s.month - 1 + months;
  s.year = std::int16_t(s.year + years + (m < 0 ? -1 : m > 11 ? 1 : 0));
  s.month = std::int16_t((m + 12) % 12 + 1);
  s.day = 0;  // other months mark no day
  Reshow(s);
}

void Leave(const Screen& s) {
  tui::CloseTopWindow();
  tui::ClearMouseZones();
  tui::CloseWindow(s.window);
}

// One event; false when it leaves the screen.
bool HandleEvent(Screen& s, int event) {
  switch (event) {
    case tui::EV_ENTER:
      if (OpenFishedDay(s)) return true;
      Leave(s);
      return false;
    case tui::EV_ESC:
    case tui::EV_RIGHT_BUTTON:
      Leave(s);
      return false;
    case tui::EV_F1:
      app::ShowHelpTopic(CALENDAR_HELP_TOPIC);
      return true;
    case tui::EV_LEFT:
    case tui::EV_DOWN:
      StepMonth(s, -1, 0);
      return true;
    case tui::EV_RIGHT:
    case tui::EV_UP:
      StepMonth(s, 1, 0);
      return true;
    case tui::EV_PGUP:
      StepMonth(s, 0, 1);
      return true;
    case tui::EV_PGDN:
      StepMonth(s, 0, -1);
      return true;
    case tui::EV_HOME:
    case tui::EV_DEL:
      if (event == tui::EV_DEL) DateEntryDialog(s.dateText, s.help);
      SplitDate(s.dateText, s.month, s.day, s.year);
      Reshow(s);
      return true;
    case tui::EV_KEY:
      FishedDayKey(s);
      return true;
    default:
      return true;
  }
}

void DrawLegend(const CalendarTrips& trips) {
  if (!trips.Days) return;
  tui::PrintScreen(16, 12, KEY_ATTR, std::string("12") + FISHED_MARK);
  tui::PrintScreen(16, 16, ACTION_ATTR, "a day you fished");
  tui::PrintScreen(16, 35, KEY_ATTR, "Tab");
  tui::PrintScreen(16, 39, ACTION_ATTR, "next one");
  tui::PrintScreen(16, 50, KEY_ATTR, "Enter");
  tui::PrintScreen(16, 56, ACTION_ATTR, "its first trip");
}

}  // namespace

void CalendarScreen(std::string& dateText, const tui::HelpContext& help,
                    const CalendarTrips& trips) {
  tui::OpenWindow(2, 2, 22, 78, SCREEN_ATTR, 2, 0, 0);
  Screen s{dateText, help, trips};
  s.window = tui::CurrentWindow();
  for (int z = 0; z < 5; ++z)
    tui::DefineMouseZone(z + 1, ZONES[z].row, ZONES[z].col, 1, ZONES[z].width);
  DrawKeyTexts();
  DrawLegend(trips);

  SplitDate(dateText, s.month, s.day, s.year);
  ShowMonth(s);
  while (HandleEvent(s, KeyOfEvent(s, tui::GetEvent(0)))) {
  }
}

}  // namespace astro
