#include "astro/calendarscreen.h"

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
  tui::PrintScreen(19, 6, KEY_ATTR, "Use \x18 or \x1A to :");
  tui::PrintScreen(19, 22, ACTION_ATTR, "Increment Month");
  tui::PrintScreen(21, 6, KEY_ATTR, "Use \x19 or \x1B to :");
  tui::PrintScreen(21, 22, ACTION_ATTR, "Decrement Month");
  tui::PrintScreen(19, 48, KEY_ATTR, "Use PgUp to :");
  tui::PrintScreen(19, 62, ACTION_ATTR, "Increment Year");
  tui::PrintScreen(21, 48, KEY_ATTR, "Use PgDn to :");
  tui::PrintScreen(21, 62, ACTION_ATTR, "Decrement Year");
}

void ShowMonth(int month, int day, int year) {
  tui::HideMouse();
  tui::PopupCalendar(4, 22, month, day, year, MONTH_ATTR, 2, 1, 0);
  tui::ShowMouse();
  tui::HideCursor();
}

// The event a click on a key line stands for; other events as they came.
int KeyOfEvent(int event) {
  if (event != tui::EV_ZONE_B_PRESS) return event;
  int zone = tui::GetEvent(tui::Q_ZONE_B);
  return zone >= 1 && zone <= 5 ? ZONES[zone - 1].event : tui::EV_NONE;
}

}  // namespace

void CalendarScreen(std::string& dateText, const tui::HelpContext& help) {
  tui::OpenWindow(2, 2, 22, 78, SCREEN_ATTR, 2, 0, 0);
  int screenWindow = tui::CurrentWindow();
  for (int z = 0; z < 5; ++z)
    tui::DefineMouseZone(z + 1, ZONES[z].row, ZONES[z].col, 1, ZONES[z].width);
  DrawKeyTexts();

  std::int16_t month, day, year;
  SplitDate(dateText, month, day, year);
  ShowMonth(month, day, year);
  for (;;) {
    int event = KeyOfEvent(tui::GetEvent(0));
    bool moved = true;
    switch (event) {
      case tui::EV_ENTER:
      case tui::EV_ESC:
      case tui::EV_RIGHT_BUTTON:
        tui::CloseTopWindow();
        tui::ClearMouseZones();
        tui::CloseWindow(screenWindow);
        return;
      case tui::EV_F1:
        app::ShowHelpTopic(CALENDAR_HELP_TOPIC);
        moved = false;
        break;
      case tui::EV_LEFT:
      case tui::EV_DOWN:
        if (--month < 1) {
          month = 12;
          --year;
        }
        break;
      case tui::EV_RIGHT:
      case tui::EV_UP:
        if (++month > 12) {
          month = 1;
          ++year;
        }
        break;
      case tui::EV_PGUP:
        ++year;
        break;
      case tui::EV_PGDN:
        --year;
        break;
      case tui::EV_HOME:
      case tui::EV_DEL:
        if (event == tui::EV_DEL) DateEntryDialog(dateText, help);
        tui::CloseTopWindow();
        SplitDate(dateText, month, day, year);
        ShowMonth(month, day, year);
        moved = false;
        break;
      default:
        moved = false;
        break;
    }
    if (moved) {
      day = 0;  // other months mark no day
      tui::CloseTopWindow();
      ShowMonth(month, day, year);
    }
  }
}

}  // namespace astro
