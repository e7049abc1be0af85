// The trip list. Only the trips on the page are read, twenty reads at the
// places kept, so a list over a million trips opens and pages at once.
#include "records/triplist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/csvcommands.h"
#include "records/quickview.h"
#include "records/summary.h"
#include "records/tripfilter.h"
#include "records/whatworked.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::TripField;

constexpr tui::Attr WINDOW_ATTR = 0x13;    // cyan on blue
constexpr tui::Attr HEADER_ATTR = 0x5F;    // white on magenta
constexpr tui::Attr FIELD_ATTR = 0x1B;     // light cyan on blue
constexpr tui::Attr SELECTED_ATTR = 0x30;  // black on cyan, as a trip form's field
constexpr tui::Attr TITLE_ATTR = 0x1E;     // yellow on blue
// Two more each way than the inside, for the frame: 22 inner rows hold the header, the rule and 20
// trips, and 75 inner columns are TRIP_LIST_WIDTH.
constexpr int WINDOW_ROWS = 24, WINDOW_COLS = 77;
constexpr int FIRST_LINE_ROW = 3;  // window rows 1 and 2: header and rule
// TripListLine, the header and the colour split in DrawPage all build on this width. A number of
// eight digits would show as seven asterisks.
constexpr int NUMBER_WIDTH = 7;
constexpr long WHEEL_LINES =
    3;  // lines a notch of the mouse wheel scrolls    // the record number, room for 9,999,999

// A column of a view: a field (a weight when `Ounces` is set to the ounces
// field), its header and width; numbers stand right-aligned.
struct Column {
  const char* Header;
  int Width;
  TripField Field;
  // Comments serves as the "no ounces" mark, so a column given only a header, width and field is
  // no weight. An entry that needs Decimals has to spell the mark out first.
  TripField Ounces = TripField::Comments;  // Comments: not a weight
  int Decimals = 0;
};

const std::array<std::vector<Column>, TRIP_LIST_VIEWS>& Views() {
  using F = TripField;
  // The record number and, for each column, a blank and its width must fit in TRIP_LIST_WIDTH, or
  // the line loses its end. The first view uses all of it: 7 + 11 + 31 + 19 + 7 = 75.
  static const std::array<std::vector<Column>, TRIP_LIST_VIEWS> views{{
      {{"Date", 10, F::TripDate},
       {"Location", 30, F::Location},
       {"Species", 18, F::Species},
       {"Caught", 6, F::FishCaught}},
      {{"Date", 10, F::TripDate},
       {"Caught", 6, F::FishCaught},
       {"Released", 8, F::NumberReleased},
       {"Largest", 12, F::LargestWeightLbs, F::LargestWeightOz},
       {"Length", 6, F::LargestSize, F::Comments, 2},
       {"Catch", 12, F::CatchWeightLbs, F::CatchWeightOz}},
      {{"Date", 10, F::TripDate},
       {"Lure", 18, F::BestLure},
       {"Color", 18, F::BestColor},
       {"Depth", 5, F::Depth},
       {"Caught", 6, F::FishCaught}},
      {{"Date", 10, F::TripDate},
       {"Water F", 7, F::WaterTemp},
       {"pH", 5, F::WaterPh, F::Comments, 1},
       {"Water cond.", 22, F::WaterConditions},
       {"Caught", 6, F::FishCaught}},
      {{"Date", 10, F::TripDate},
       {"Air F", 5, F::AirTemp},
       {"Barometer", 9, F::Barometer, F::Comments, 2},
       {"Sky", 16, F::WeatherConditions},
       {"Caught", 6, F::FishCaught}},
      {{"Date", 10, F::TripDate},
       {"Tournament", 30, F::TournamentName},
       {"Partners", 24, F::FishingPartners}},
      {{"Date", 10, F::TripDate},
       {"Catch", 12, F::CatchWeightLbs, F::CatchWeightOz},
       {"Place", 5, F::PlacePoints},
       {"Bonus", 12, F::BonusWeightLbs, F::BonusWeightOz},
       {"Pts", 5, F::BonusPoints},
       {"Penalty", 12, F::PenaltyWeightLbs, F::PenaltyWeightOz},
       {"Pts", 5, F::PenaltyPoints}},
  }};
  return views;
}

const std::vector<Column>& ViewColumns(int view) {
  // A view number outside the range shows the nearest set, so the index is valid whatever the
  // caller passes.
  return Views()[std::size_t(std::clamp(view, 0, TRIP_LIST_VIEWS - 1))];
}

// A weight column is judged by its pounds field, so it counts as a number and stands
// right-aligned; the date is text and stands left.
bool IsNumber(const Column& c) { return app::FieldInfo(c.Field).Type != app::FieldType::Text; }

std::string Fit(std::string text, int width, bool right) {
  // A number too wide becomes asterisks, since a cut one would read as a different number: "1234
  // lb 15 oz" in a column of 12 gives twelve of them. Text is simply cut by the resize below,
  // which also keeps the padding length from going negative.
  if (int(text.size()) > width) text = right ? std::string(std::size_t(width), '*') : text;
  text.resize(std::min(text.size(), std::size_t(width)));
  std::string pad(std::size_t(width) - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string ColumnText(const Column& c, const app::TripRecord& rec) {
  // Weights are handled before the switch, which would print the pounds alone.
  if (c.Ounces != TripField::Comments)
    return std::to_string(rec.Int(c.Field)) + " lb " + std::to_string(rec.Int(c.Ounces)) + " oz";
  switch (app::FieldInfo(c.Field).Type) {
    case app::FieldType::Text:
      return rec.Text(c.Field);
    case app::FieldType::Int16:
      return std::to_string(rec.Int(c.Field));
    case app::FieldType::Single:
    case app::FieldType::Double: {
      double v = app::FieldInfo(c.Field).Type == app::FieldType::Single ? rec.Single(c.Field)
                                                                        : rec.Double(c.Field);
      char buf[48];
      // snprintf stops at the buffer's size, so a huge value from a damaged record is cut to 47
      // characters. That is still wider than any column, and Fit turns it into asterisks.
      std::snprintf(buf, sizeof buf, "%.*f", c.Decimals, v);
      return buf;
    }
  }
  return {};
}

// The keys on the bottom border (Left and Right, for the column sets, are
// in the help: the border has no room left).
std::string HelpLine() {
  return "ESC Quit  Enter View  F10 Chart  S Summary  W Worked  P Print  E CSV";
}

void DrawPage(app::TripFile& file, const std::vector<std::uint32_t>& places,
              const TripListView& v) {
  tui::PrintAt(1, 1, HEADER_ATTR, TripListHeader(v.View));
  const std::string blank(TRIP_LIST_WIDTH, ' ');
  app::TripRecord rec;
  for (int i = 0; i < TRIP_LIST_LINES; ++i) {
    const int row = FIRST_LINE_ROW + i;
    const long at = v.Top + i;
    // Each row is cleared before the checks below, so lines of the page shown before do not
    // linger. With five trips, rows 3 to 7 are filled and rows 8 to 22 stay blank.
    tui::PrintAt(row, 1, WINDOW_ATTR, blank);
    if (at >= long(places.size())) continue;
    // Places count from 0 and record numbers from 1.
    const long number = long(places[std::size_t(at)]) + 1;
    // A trip that cannot be read (the log was cut short meanwhile) stays blank.
    if (!file.Read(number, rec)) continue;
    const std::string line = TripListLine(number, rec, v.View);
    const bool selected = at == v.Selected;
    // The first eight characters, the record number and the blank after it, go to columns 1 to 8
    // in the window's colour; the rest starts at column 9 in the field colour. On the selected row
    // both parts get the same colour, which makes one bar.
    tui::PrintAt(row, 1, selected ? SELECTED_ATTR : WINDOW_ATTR, line.substr(0, NUMBER_WIDTH + 1));
    tui::PrintAt(row, NUMBER_WIDTH + 2, selected ? SELECTED_ATTR : FIELD_ATTR,
                 line.substr(NUMBER_WIDTH + 1));
  }
}

// The window and its frame texts: the count found on the top border, the
// keys on the bottom one.
int OpenListWindow(const std::string& shortName, std::size_t found, std::int64_t total) {
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, WINDOW_ROWS, WINDOW_COLS, WINDOW_ATTR, 2, 1, 1, tui::WF_CLOSE);
  tui::PrintAt(2, 1, WINDOW_ATTR, std::string(TRIP_LIST_WIDTH, '\xC4'));
  tui::DisplayWindow(window, 0, 0, WINDOW_ROWS, WINDOW_COLS);
  app::WindowTitle(WINDOW_ROWS, WINDOW_COLS, 2, 0, TITLE_ATTR,
                   shortName + ": " + CountText(std::int64_t(found)) + " of " + CountText(total) +
                       (total == 1 ? " trip" : " trips"));
  app::WindowTitle(WINDOW_ROWS, WINDOW_COLS, 3, 0, TITLE_ATTR, HelpLine());
  // The zones are placed relative to the window's top and left edge. Zone 1 is the first line of
  // the page, which ListEvent relies on when it turns a zone back into a trip.
  tui::WindowInfo info = tui::GetWindowInfo(window);
  for (int i = 0; i < TRIP_LIST_LINES; ++i)
    tui::DefineMouseZone(i + 1, info.top + FIRST_LINE_ROW + i, info.left + 1, 1, TRIP_LIST_WIDTH);
  return window;
}

// The commands of a letter key on the trips found.
void RunLetter(const app::AppState& state, char letter, const std::vector<std::uint32_t>& places,
               const std::string& shortName, const TripListTools& tools) {
  // A case that leaves by `break` reaches the read error message at the end, and one that leaves
  // by `return` skips it. Totals from a log that was not read to its end are thus not shown.
  switch (letter) {
    case 'S': {
      SummaryTotals t = ComputeSummary(state.CurrentFile, &places);
      if (t.ReadError) break;
      ShowSummaryWindow(t, shortName, " (found)");
      return;
    }
    case 'W': {
      WhatWorked w = ComputeWhatWorked(state.CurrentFile, tools.MoonAge, &places);
      if (w.ReadError) break;
      ShowWhatWorked(w, shortName + " (trips found)", tools.PrintWhatWorked);
      return;
    }
    case 'P':
      // The print function may be left unset by the caller, and calling an empty std::function
      // would throw; P then does nothing.
      if (tools.PrintRecords) tools.PrintRecords(state.CurrentFile, places);
      return;
    case 'E':
      ExportTripsToCsv(state, &places);
      return;
    default:
      return;
  }
  app::Beep();
  app::ShowMessage("Data File \"" + shortName + "\" could not be read to its end");
}

// What the list does with one event; false to leave.
bool ListEvent(const app::AppState& state, const tui::Event& e, TripListView& v,
               const std::vector<std::uint32_t>& places, const std::string& shortName,
               const TripListTools& tools) {
  const int event = e.code;
  if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED)
    return false;
  const long count = long(places.size());
  if (event == tui::EV_ENTER) {
    // The selection is a valid index here because TripList does not open for an empty list and
    // MoveTripList keeps it below the count.
    QuickFileView(state, tools.ShowChart, places, std::size_t(v.Selected));
  } else if (event == tui::EV_F1) {
    app::ShowHelpTopic(TRIP_LIST_HELP_TOPIC);
  } else if (event == tui::EV_ZONE_B_PRESS) {
    // A click on a row without a trip is ignored: with five trips and Top at 0, zone 8 would mean
    // index 7.
    if (e.zone >= 1 && v.Top + e.zone - 1 < count) v.Selected = v.Top + e.zone - 1;
  } else if (event == tui::EV_KEY || event == tui::EV_HOTKEY) {
    const std::string& key = e.key;
    // F10 arrives as an extended key, two bytes with a zero first and the scan code second.
    if (key.size() == 2 && key[0] == '\0' && std::uint8_t(key[1]) == tui::scan::F10) {
      app::TripFile file;
      app::TripRecord rec;
      // The date is read from the log at the moment of the key press, through a file object of its
      // own. If there is no chart function, or the trip cannot be read, nothing happens.
      if (tools.ShowChart && file.OpenReadOnly(state.CurrentFile) &&
          file.Read(long(places[std::size_t(v.Selected)]) + 1, rec)) {
        std::string location = state.CurrentLocation;
        tools.ShowChart(state, rec.TripDate(), location);
      }
    } else {
      // A letter with Alt goes before the plain key. When there is neither, `letter` stays 0 and
      // RunLetter ignores it.
      char letter = tui::LastAltLetter();
      if (!letter && key.size() == 1) letter = key[0];
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which a char above 127 can have.
      RunLetter(state, char(std::toupper(static_cast<unsigned char>(letter))), places, shortName,
                tools);
    }
  } else {
    // What is not handled above is taken as movement; MoveTripList returns the view unchanged for
    // an event it does not know.
    v = MoveTripList(v, event, count);
  }
  return true;
}

}  // namespace

void TripList(const app::AppState& state, const std::vector<std::uint32_t>& places,
              std::int64_t total, const TripListTools& tools) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  // An empty list ends here without a window. The code below counts on at least one trip, both for
  // indexing the selection and for the limits in MoveTripList.
  if (!check.ok || places.empty()) return;
  app::TripFile file;
  if (!file.OpenReadOnly(state.CurrentFile)) {
    app::Beep();
    app::ShowMessage("Data File \"" + check.shortName + "\" cannot be opened");
    return;
  }
  const int window = OpenListWindow(check.shortName, places.size(), total);
  TripListView v, drawn;
  // No real view is -1, so the first comparison fails and the page is drawn once before any event.
  // After that it is drawn again only when the event changed the view, which saves twenty reads
  // for a key that moves nothing.
  drawn.View = -1;
  for (;;) {
    if (v.Top != drawn.Top || v.Selected != drawn.Selected || v.View != drawn.View) {
      tui::SelectWindow(window);
      DrawPage(file, places, v);
      drawn = v;
    }
    tui::HideCursor();
    if (!ListEvent(state, tui::NextEvent(), v, places, check.shortName, tools)) break;
  }
  tui::ClearMouseZones();
  tui::CloseWindow(window);
}

std::string TripListHeader(int view) {
  std::string line = Fit("Rec", NUMBER_WIDTH, true);
  // The same widths and alignment as in TripListLine, so headers stand over their values; a change
  // to one must be made in the other.
  for (const Column& c : ViewColumns(view)) line += " " + Fit(c.Header, c.Width, IsNumber(c));
  return Fit(line, TRIP_LIST_WIDTH, false);
}

std::string TripListLine(long number, const app::TripRecord& rec, int view) {
  std::string line = Fit(std::to_string(number), NUMBER_WIDTH, true);
  for (const Column& c : ViewColumns(view))
    line += " " + Fit(ColumnText(c, rec), c.Width, IsNumber(c));
  return Fit(line, TRIP_LIST_WIDTH, false);
}

TripListView MoveTripList(TripListView v, int event, long count) {
  if (event == tui::EV_WHEEL_UP || event == tui::EV_WHEEL_DOWN) {
    // The wheel scrolls the page; the selection stays on it.
    v.Top += event == tui::EV_WHEEL_UP ? -WHEEL_LINES : WHEEL_LINES;
    // A list shorter than a page has 0 as its only top, hence the inner max.
    v.Top = std::clamp(v.Top, 0L, std::max(count - TRIP_LIST_LINES, 0L));
    // A selection scrolled out of sight moves to the nearest edge: from Top 0 and Selected 1, one
    // notch down in a list of 50 gives Top 3 and Selected 3. `count` must be at least 1, or the
    // upper limit would fall below the lower.
    v.Selected = std::clamp(v.Selected, v.Top, std::min(v.Top + TRIP_LIST_LINES, count) - 1);
    return v;
  }
  switch (event) {
    case tui::EV_UP:
      --v.Selected;
      break;
    case tui::EV_DOWN:
      ++v.Selected;
      break;
    case tui::EV_PGUP:
      // Page and selection move together, so the bar keeps its row until an end is reached. With
      // 50 trips, PgDn takes Top 0 and Selected 5 to 19 and 24, then to 30 and 43, where the clamp
      // below holds the page back.
      v.Selected -= TRIP_LIST_PAGE_STEP;
      v.Top -= TRIP_LIST_PAGE_STEP;
      break;
    case tui::EV_PGDN:
      v.Selected += TRIP_LIST_PAGE_STEP;
      v.Top += TRIP_LIST_PAGE_STEP;
      break;
    case tui::EV_HOME:
    case tui::EV_CTRL_HOME:
      v.Selected = v.Top = 0;
      break;
    case tui::EV_END:
    case tui::EV_CTRL_END:
      // One past the last trip on purpose; the clamps below bring it back, for 50 trips to
      // Selected 49 and Top 30.
      v.Selected = v.Top = count;
      break;
    case tui::EV_LEFT:
      v.View = std::max(v.View - 1, 0);
      break;
    case tui::EV_RIGHT:
      v.View = std::min(v.View + 1, TRIP_LIST_VIEWS - 1);
      break;
    default:
      break;
  }
  // The selection is limited first, since the last two steps move the page to it. From Top 0 and
  // Selected 19, Down gives 20, which is off the page, and Top becomes 1. The page cannot pass its
  // own limit that way, as the selection is at most count - 1.
  v.Selected = std::clamp(v.Selected, 0L, std::max(count - 1, 0L));
  v.Top = std::clamp(v.Top, 0L, std::max(count - TRIP_LIST_LINES, 0L));
  if (v.Selected < v.Top) v.Top = v.Selected;
  if (v.Selected >= v.Top + TRIP_LIST_LINES) v.Top = v.Selected - TRIP_LIST_LINES + 1;
  return v;
}

}  // namespace records
