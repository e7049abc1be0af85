/*
 * Turns a location text and a day number into feeding periods, shown in a window or written to a
 * calendar file. Both public commands get their place from SpotOf, which adds the clock's zone to
 * what PlaceOfLocation cuts out of the fixed columns. ShowDayPeriods then works out one day's sun
 * and moon figures and waits for a closing event. WriteCalendarFile first has the user settle on a
 * path, and only then builds the calendar text and hands it over for writing. No state is kept
 * between calls.
 */
#include "astro/chartplan.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "app/dates.h"
#include "app/dialogs.h"
#include "astro/feeding.h"
#include "astro/placezone.h"
#include "astro/sunmoon.h"
#include "astro/zoneclock.h"
#include "tui/tui.h"

namespace astro {
namespace {

constexpr tui::Attr PERIODS_ATTR = 0x1F;  // bright white on blue
constexpr tui::Attr PERIODS_LABEL_ATTR = 0x1B;
constexpr tui::Attr PERIODS_TIME_ATTR = 0x1E;
constexpr tui::Attr QUESTION_ATTR = 0x13;
constexpr tui::Attr QUESTION_FOCUS_ATTR = 0x1E;

// Strips spaces only, at both ends. Text of nothing but spaces gives an empty string, so the last
// search always finds a character.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "11:15 - 14:00", with a word when the period begins on the day before or
// after the one shown (the chart draws it left of the first midnight or right
// of the second).
std::string SpanText(const FeedingBar& bar) {
  std::string text = FeedingClock(bar.Start) + " - " + FeedingClock(bar.End);
  // Only the start decides the note: minute -30 is the evening before, and minute 1440, the second
  // midnight itself, already counts as the next morning. A period that starts at 23:00 and ends
  // past midnight gets no note.
  if (FeedingMinute(bar.Start) < 0) text += "  the evening before";
  if (FeedingMinute(bar.Start) >= 24 * 60) text += "  the next morning";
  return text;
}

void PrintPeriod(int row, const char* label, const char* body, const FeedingBar& bar) {
  tui::PrintAt(row, 3, PERIODS_LABEL_ATTR, label);
  tui::PrintAt(row, 15, PERIODS_LABEL_ATTR, body);
  tui::PrintAt(row, 21, PERIODS_TIME_ATTR, SpanText(bar));
}

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return tui::FileNameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The extension in lower case with its dot, so "LOG.DBF" gives ".dbf". A dot in a folder name does
// not count, nor one that begins the name after a slash: "/a.b/log" and "/a/.ics" both give an
// empty string.
std::string Extension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot <= slash + 1)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

using app::Complain;

// "Replace it?" starts on No: Enter alone keeps the file.
bool MayReplace(const std::string& path) {
  const std::string question = "File " + Quoted(ShortName(path)) + " exists. Replace it?";
  constexpr int NO = 2;
  // Only answer 1, the first button, permits replacing; any other result counts as No.
  return tui::MessageBoxWithDefault(NO, 0, 0, QUESTION_ATTR, QUESTION_FOCUS_ATTR, question, "Yes",
                                    "Y", "No", "N") == 1;
}

// The picker until the user names a file that may be written, or leaves it.
bool ChooseCalendarFile(std::string& path) {
  for (;;) {
    // The picker takes the pattern and gives back the chosen name in the same string, so the
    // pattern is set afresh on each round.
    std::string mask = "*.ics";
    if (!app::PickFile(mask, "[ Calendar file ]", CALENDAR_FILE_HELP_TOPIC)) return false;
    // Only a name without an extension gains one: "june" becomes "june.ics", while "june.txt"
    // stays as typed. The checks below must use this finished path, since it is the one written.
    path = Extension(mask).empty() ? mask + ".ics" : mask;
    const std::string ext = Extension(path);
    if (ext == ".dbf" || ext == ".ovl") {
      // A trip log or one of the program's own files would be lost.
      Complain(Quoted(ShortName(path)) + " is a Creelbox file: choose another name");
      continue;
    }
    struct stat st;
    // Any failure of stat, not just a missing file, accepts the path; if it cannot be written
    // after all, WriteCalendarFile reports that.
    if (stat(path.c_str(), &st) != 0) return true;
    if (!S_ISREG(st.st_mode)) {
      Complain(Quoted(ShortName(path)) + " is not a file that can be written");
      continue;
    }
    if (MayReplace(path)) return true;
  }
}

}  // namespace

FeedingPlace PlaceOfLocation(const std::string& locationText) {
  FeedingPlace p;
  p.Latitude = LocationLatitude(locationText);
  p.Longitude = LocationLongitude(locationText);
  // substr throws when its start lies past the end, so a short text gets an empty region instead.
  // The region keeps its spaces here and is trimmed only for the name.
  p.Region = locationText.size() > 20 ? locationText.substr(20, 2) : std::string();
  const std::string name = Trim(locationText.substr(0, 20));
  const std::string region = Trim(p.Region);
  p.Name = tui::FileNameFromText(region.empty() ? name : name + ", " + region);
  return p;
}

namespace {

// The spot with the zone of its clock, as the chart finds it.
FeedingPlace SpotOf(const app::AppState& state, const std::string& locationText) {
  FeedingPlace p = PlaceOfLocation(locationText);
  p.Zone = LocationZone(state, locationText);
  return p;
}

}  // namespace

void ShowDayPeriods(const app::AppState& tables, const std::string& locationText,
                    std::int32_t dayNumber) {
  const FeedingPlace place = SpotOf(tables, locationText);
  std::int16_t month, day, year;
  // Julian2Date also fills month, day and year, which the calculations below read.
  const std::string date = app::Julian2Date(dayNumber, month, day, year);
  // A spot without a zone is on the longitude rule's clock, marked as on the chart.
  const SunMoonResult r =
      place.Zone.empty()
          ? SunMoonTimes(place.Latitude, place.Longitude, month, day, year, place.Region)
          : SunMoonTimes(place.Latitude, place.Longitude, month, day, year,
                         ZoneAtLocalNoon(place.Zone, month, day, year));
  const std::string zone = (r.ByRule ? "~" : "") + r.Zone;
  const FeedingPeriods f = FeedingTimes(r, place.Latitude, month, tables);

  tui::OpenWindow(0, 0, 13, 56, PERIODS_ATTR, 1, 1, 0);
  // The handle is kept so that the window closed at the end is this one, whatever the help topic
  // opens in between.
  const int window = tui::CurrentWindow();
  tui::SetWindowTitle(2, "[ Feeding times ]");
  tui::PrintAt(1, 3, PERIODS_ATTR, Trim(locationText.substr(0, 20)) + "  " + date + "  " + zone);
  PrintPeriod(3, "Primary", "sun", f.SunPrimary);
  PrintPeriod(4, "", "moon", f.MoonPrimary);
  PrintPeriod(6, "Secondary", "sun", f.SunSecondary);
  PrintPeriod(7, "", "moon", f.MoonSecondary);
  tui::PrintAt(9, 3, PERIODS_LABEL_ATTR, "Moon index");
  tui::PrintAt(9, 15, PERIODS_TIME_ATTR, std::to_string(r.MoonIndex));
  tui::PrintAt(9, 21, PERIODS_LABEL_ATTR, "Phase");
  tui::PrintAt(9, 27, PERIODS_TIME_ATTR, Trim(r.PhaseText));
  tui::PrintAt(11, 3, PERIODS_LABEL_ATTR, "Esc closes this list      F1 Help");
  tui::HideCursor();
  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_ENTER || event == tui::EV_RIGHT_BUTTON ||
        event == tui::EV_CLOSED)
      break;
    if (event == tui::EV_F1) app::ShowHelpTopic(DAY_PERIODS_HELP_TOPIC);
  }
  tui::CloseWindow(window);
}

void WriteCalendarFile(const app::AppState& tables, const std::string& locationText,
                       std::int32_t dayNumber) {
  std::string path;
  if (!ChooseCalendarFile(path)) return;
  // The whole text is built in memory before the file is touched. The current time is passed in
  // from here, so it is not read again for each event.
  const std::string ics = FeedingCalendar(SpotOf(tables, locationText), dayNumber,
                                          CALENDAR_FILE_DAYS, tables, std::time(nullptr));
  if (tui::FileStatus s = tui::ReplaceFile(path, ics); !s) {
    Complain("Cannot write " + Quoted(ShortName(path)) + " (" + s.Why() + "): nothing was written");
    return;
  }
  app::ShowMessage(std::to_string(CALENDAR_FILE_DAYS) + " days of feeding times written to " +
                   Quoted(ShortName(path)));
}

}  // namespace astro
