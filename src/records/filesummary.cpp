// The "Creelbox File Summary" window (menu choice 201).
//
// The middle and right-hand columns stand four and three columns further
// right than 16-bit totals needed: a log of some thousand trips already has a
// five-digit fish count and a weight of five or six digits in pounds, and the
// labels of those columns must not cover them. The layout holds what a log of
// 50,000 trips can reach: seven digits of fish, six of pounds
// ("-999999 lbs-15 oz") and six of points. Totals wider still (a log of a
// million trips of the largest values has twelve-digit pounds) are shown one
// a row, so that no value ever meets a label.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/summary.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr int ROWS = 20, COLS = 78;
constexpr tui::Attr TEXT_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr NAME_ATTR = 0x1B;  // light cyan on blue
constexpr tui::Attr KEY_ATTR = 0x1E;   // yellow on blue
constexpr tui::Attr VALUE_ATTR = 0x1E;
constexpr tui::Attr TITLE_ATTR = 0x13;

constexpr int LEFT = 29;                     // counts and weights
constexpr int MIDDLE = 60;                   // averages and sizes
constexpr int RIGHT = 70;                    // points
constexpr int LAST_COL = 76;                 // the window's last column inside its frame
constexpr int NAME_COL = 10, EXIT_COL = 64;  // the footer row's two texts

std::string Weight(std::int64_t lbs, std::int64_t oz) {
  return IntegerText(lbs) + " lbs" + IntegerText(oz) + " oz";
}

std::string Weight(std::int64_t lbs, float oz) {
  return IntegerText(lbs) + " lbs" + TwoDecimals(oz) + " oz";
}

// One labelled value of the window: on its row at its column, or in the
// second column of a row it shares (`right`).
struct Entry {
  int row;
  std::string_view label;
  std::string value;
  int col;
  bool right;
};

std::vector<Entry> Entries(const SummaryTotals& t) {
  return {
      {2, "Number of Trips :", IntegerText(t.TripCount), LEFT, false},
      {3, "Total Fish Caught :", IntegerText(t.TotalFish), LEFT, false},
      {3, "Average Fish Caught :", TwoDecimals(t.AvgFishPerTrip), MIDDLE, true},
      {5, "Average Fish - (Weight) :", Weight(t.AvgFishWeightLbs, t.AvgFishWeightOz), LEFT, false},
      {7, "Largest Fish     Weight :", Weight(t.MaxWeightLbs, t.MaxWeightOz), LEFT, false},
      {7, "Size :", TwoDecimals(t.MaxSize) + " inches", MIDDLE, true},
      {8, "Largest Fish Avg Weight :", Weight(t.AvgLargestLbs, t.AvgLargestOz), LEFT, false},
      {8, "Size :", TwoDecimals(t.AvgSize) + " inches", MIDDLE, true},
      {10, "Total Weight  Caught :", Weight(t.TotalCatchLbs, t.TotalCatchOz), LEFT, false},
      {10, "Total Place   Points :", IntegerText(t.TotalPlacePoints), RIGHT, true},
      {11, "Total Bonus   Weight :", Weight(t.TotalBonusLbs, t.TotalBonusOz), LEFT, false},
      {11, "Total Bonus   Points :", IntegerText(t.TotalBonusPoints), RIGHT, true},
      {12, "Total Penalty Weight :", Weight(t.TotalPenaltyLbs, t.TotalPenaltyOz), LEFT, false},
      {12, "Total Penalty Points :", IntegerText(t.TotalPenaltyPoints), RIGHT, true},
      {14, "Total Net     Weight :", Weight(t.NetWeightLbs, t.NetWeightOz), LEFT, false},
      {14, "Total Net     Points :", IntegerText(t.NetPoints), RIGHT, true},
  };
}

// Where a second-column value goes: at its column, or moved left so that
// the frame does not cut it (its sign's blank may then touch the label).
int RightValueCol(const Entry& e) { return std::min(e.col, LAST_COL + 1 - int(e.value.size())); }

// Whether every row's two values fit beside each other without meeting the
// other's label: a blank at least between a value and the next label, and a
// value moved left by the frame at most onto its own sign's blank.
bool PairsFit(const std::vector<Entry>& entries) {
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const Entry& left = entries[i];
    const Entry& right = entries[i + 1];
    if (!right.right || right.row != left.row) continue;
    const int leftEnd = left.col + int(left.value.size()) - 1;
    const int labelStart = right.col - int(right.label.size()) - 1;
    const int at = RightValueCol(right);
    const bool signBlank = !right.value.empty() && right.value[0] == ' ';
    if (leftEnd + 1 >= labelStart || at < right.col - (signBlank ? 1 : 0)) return false;
  }
  return true;
}

void DrawTotals(const SummaryTotals& t) {
  const std::vector<Entry> entries = Entries(t);
  if (!PairsFit(entries)) {
    // Totals too wide to stand side by side (a log of a million trips of
    // the largest values): one value a row, each with room to the frame.
    int row = 1;
    for (const Entry& e : entries) app::PrintLabelValue(row++, LEFT, e.label, e.value);
    return;
  }
  for (const Entry& e : entries) {
    if (!e.right) {
      app::PrintLabelValue(e.row, e.col, e.label, e.value);
      continue;
    }
    app::PrintLabelValue(e.row, e.col, e.label, "");
    tui::PrintAt(e.row, RightValueCol(e), VALUE_ATTR, e.value);
  }
  // Under the weight and points columns.
  tui::PrintAt(13, LEFT, TEXT_ATTR, std::string(14, '\xC4'));
  tui::PrintAt(13, RIGHT, TEXT_ATTR, std::string(6, '\xC4'));
}

}  // namespace

void FileSummary(const std::string& currentFile) {
  app::DataFileCheck check = app::CheckDataFile(currentFile, true);
  if (!check.ok) return;
  SummaryTotals totals = ComputeSummary(currentFile);
  if (totals.ReadError) {
    app::Beep();
    app::ShowMessage("Data File \"" + check.shortName + "\" could not be read to its end");
    return;
  }

  ShowSummaryWindow(totals, check.shortName);
}

void ShowSummaryWindow(const SummaryTotals& totals, const std::string& shortName,
                       const std::string& found) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, ROWS, COLS, TEXT_ATTR, 2, 0, 0, tui::WF_CLOSE);
  DrawTotals(totals);
  // The name fits between the sheet's words and "Esc = Exit", with a blank.
  const std::string sheet = "File Summary Status Sheet for ";
  const int room = EXIT_COL - 1 - NAME_COL - int(sheet.size() + found.size());
  tui::PrintAt(18, NAME_COL, NAME_ATTR, sheet + tui::FitName(shortName, std::max(room, 8)) + found);
  tui::PrintAt(18, EXIT_COL, KEY_ATTR, "Esc = Exit");
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, TITLE_ATTR, "Creelbox File Summary");
  tui::HideCursor();
  app::WaitKey();
  tui::CloseWindow(window);
}

}  // namespace records
