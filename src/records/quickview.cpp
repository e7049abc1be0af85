// The quick view reads each trip when it is shown, so a log of any length
// opens at once and End shows the last trip with one read. The record count
// is taken when the view opens and stays fixed while it is open.
#include "records/quickview.h"

#include <algorithm>
#include <string>

#include "app/datafile.h"
#include "app/dates.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "records/comments.h"
#include "records/dataentry.h"
#include "records/recordtitle.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr int FORM_ROWS = 25;
constexpr tui::Attr TITLE_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr LEGEND_ATTR = 0x13;
constexpr tui::Attr KEY_ATTR = 0x1E;       // yellow on blue
constexpr tui::Attr COMMENTS_ATTR = 0x13;  // the comments in cyan: they cannot be edited here

void DrawLegend() {
  tui::PrintAt(22, 3, LEGEND_ATTR,
               "       - Next Record           - First Record         - Help        - Quit");
  tui::PrintAt(22, 3, KEY_ATTR, "PgDown");
  tui::PrintAt(22, 29, KEY_ATTR, "Home");
  tui::PrintAt(22, 54, KEY_ATTR, "F1");
  tui::PrintAt(22, 67, KEY_ATTR, "ESC");
  tui::PrintAt(23, 3, LEGEND_ATTR,
               "       - Prev Record           - Last Record           - Solar/Lunar Chart");
  tui::PrintAt(23, 3, KEY_ATTR, "  PgUp");
  tui::PrintAt(23, 30, KEY_ATTR, "End");
  tui::PrintAt(23, 54, KEY_ATTR, "F10");
}

using app::Complain;

// Opens the trip form for the view; 0 when it cannot be shown (its message
// has been given).
int OpenViewForm(const app::AppState& state, app::TripRecord& rec) {
  int form = tui::ShowHelp(TRIP_FORM_SCREEN, state.HelpContext);
  if (form == 0 || tui::ToolkitError() != 0) {
    Complain("The trip form cannot be shown: \"" + state.HelpContext.FileName +
             "\" is missing or damaged");
    return 0;
  }
  app::WindowTitle(FORM_ROWS, 80, 2, 0, TITLE_ATTR, "Quick File View");
  DrawLegend();

  tui::SetFormMask(19, "999-999-9999");
  tui::SetFormMask(20, "99/99/99");
  if (tui::LoadForm(state.ResourceFile, TRIP_FORM_RESOURCE, form) != 0) {
    Complain("The trip form cannot be loaded from \"" + state.ResourceFile + "\"");
    tui::CloseWindow(form);
    return 0;
  }
  tui::BindFormBuffer(form, rec.Bytes);
  return form;
}

// The place among the trips found, on the bottom border, ending before the
// clock: its number right-aligned as wide as the count, so the text never
// changes place or width.
std::size_t FoundTextWidth(long count) {
  return ("Found " + std::to_string(count) + " of " + std::to_string(count)).size();
}
int FoundPlaceCol(long count) { return FORM_CLOCK_COL - 1 - 4 - int(FoundTextWidth(count)); }
void ShowFoundPlace(long n, long count) {
  std::string number = std::to_string(n), all = std::to_string(count);
  number.insert(0, all.size() - std::min(all.size(), number.size()), ' ');
  std::string text = "Found " + number + " of " + all;
  tui::PrintScreen(FORM_ROWS, FoundPlaceCol(count), TITLE_ATTR, "[ " + text + " ]");
}

// The view's keys: the next place (1..count) after `key`; 0 to leave.
long NextPlace(const app::AppState& state, app::ShowChart showChart, const app::TripRecord& rec,
               int key, long n, long count) {
  if (key == tui::key::ESC) return 0;
  switch (-key) {
    case tui::scan::F1:
      app::ShowHelpTopic(QUICK_VIEW_HELP_TOPIC);
      break;
    case tui::scan::PGUP:
    case tui::scan::WHEEL_UP:  // one trip per notch
      --n;
      break;
    case tui::scan::PGDN:
    case tui::scan::WHEEL_DOWN:
      ++n;
      break;
    case tui::scan::HOME:
      n = 1;
      break;
    case tui::scan::END:
      n = count;
      break;
    case tui::scan::F10: {
      // A stored date that is no day of the calendar would be charted as
      // some other day: it is named instead.
      if (!app::IsValidDate(rec.TripDate())) break;
      std::string location = state.CurrentLocation;
      if (showChart) showChart(state, rec.TripDate(), location);
      break;
    }
    default:
      break;
  }
  if (n < 1) n = count;
  if (n > count) n = 1;
  return n;
}

// The view over every trip (places null) or over those at places.
void RunQuickView(const app::AppState& state, app::ShowChart showChart,
                  const std::vector<std::uint32_t>* places, std::size_t start) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  const std::string& shortName = check.shortName;
  const std::string quoted = "\"" + shortName + "\"";
  app::TripRecord rec;
  int form = OpenViewForm(state, rec);
  if (form == 0) return;
  tui::WindowGuard formWindow(form);

  app::TripFile file;
  if (tui::FileStatus opened = file.OpenReadOnly(state.CurrentFile); !opened) {
    Complain("Data File " + quoted + " cannot be opened: " + opened.Why());
    return;
  }
  const long inLog = file.Count();
  const long count = places ? long(places->size()) : inLog;
  // The record number names the trip in the log; its slot holds the log's last.
  const RecordTitle title = ShowRecordTitle(shortName, inLog, true, TITLE_ATTR,
                                            places ? FoundPlaceCol(count) - 2 : FORM_CLOCK_COL - 2);
  ShowRecordSlot(title, title.countCol, inLog);

  long n = long(std::min<std::size_t>(start, std::size_t(std::max(count, 1L) - 1))) + 1;
  while (n > 0) {
    const long number = places ? long((*places)[std::size_t(n - 1)]) + 1 : n;
    ShowRecordSlot(title, title.numberCol, number);
    if (places) ShowFoundPlace(n, count);
    if (!file.Read(number, rec)) {
      // The log was cut short by something else while the view was open.
      Complain("Record " + std::to_string(number) + " of Data File " + quoted + " cannot be read");
      break;
    }
    tui::RefreshForm();
    int lastKey = 0;
    CommentsBox(rec, -1, lastKey, COMMENTS_ATTR);
    tui::HideCursor();
    n = NextPlace(state, showChart, rec, app::WaitKey(), n, count);
  }
  file.Close();
}

}  // namespace

void QuickFileView(const app::AppState& state, app::ShowChart showChart) {
  RunQuickView(state, showChart, nullptr, 0);
}

void QuickFileViewAt(const app::AppState& state, app::ShowChart showChart, long record) {
  RunQuickView(state, showChart, nullptr, std::size_t(std::max(record, 1L) - 1));
}

void QuickFileView(const app::AppState& state, app::ShowChart showChart,
                   const std::vector<std::uint32_t>& places, std::size_t start) {
  if (places.empty()) return;
  RunQuickView(state, showChart, &places, start);
}

}  // namespace records
