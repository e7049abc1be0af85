// The "Creelbox File Summary" window (menu choice 201).
//
// The middle and right-hand columns stand four and three columns further
// right than 16-bit totals needed: a log of some thousand trips already has a
// five-digit fish count and a weight of five or six digits in pounds, and the
// labels of those columns must not cover them. The layout holds what a log of
// 50,000 trips can reach: seven digits of fish, six of pounds
// ("-999999 lbs-15 oz") and six of points. A value wider still is shown whole
// over the end of the label beside it rather than cut.
#include <algorithm>
#include <string>
#include <string_view>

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

constexpr int LEFT = 29;      // counts and weights
constexpr int MIDDLE = 60;    // averages and sizes
constexpr int RIGHT = 70;     // points
constexpr int LAST_COL = 76;  // the window's last column inside its frame

std::string Weight(std::int64_t lbs, std::int64_t oz) {
  return IntegerText(lbs) + " lbs" + IntegerText(oz) + " oz";
}

std::string Weight(std::int64_t lbs, float oz) {
  return IntegerText(lbs) + " lbs" + TwoDecimals(oz) + " oz";
}

// A row of two labelled values: the right one is drawn first and moved left
// when it would run under the frame, so that neither value is ever cut.
void PrintPair(int row, std::string_view leftLabel, const std::string& leftValue, int col,
               std::string_view rightLabel, const std::string& rightValue) {
  app::PrintLabelValue(row, col, rightLabel, "");
  int at = std::min(col, LAST_COL + 1 - int(rightValue.size()));
  tui::PrintAt(row, at, VALUE_ATTR, rightValue);
  app::PrintLabelValue(row, LEFT, leftLabel, leftValue);
}

void DrawTotals(const SummaryTotals& t) {
  using app::PrintLabelValue;
  PrintLabelValue(2, LEFT, "Number of Trips :", IntegerText(t.TripCount));
  PrintPair(3, "Total Fish Caught :", IntegerText(t.TotalFish), MIDDLE,
            "Average Fish Caught :", TwoDecimals(t.AvgFishPerTrip));
  PrintLabelValue(5, LEFT,
                  "Average Fish - (Weight) :", Weight(t.AvgFishWeightLbs, t.AvgFishWeightOz));
  PrintPair(7, "Largest Fish     Weight :", Weight(t.MaxWeightLbs, t.MaxWeightOz), MIDDLE,
            "Size :", TwoDecimals(t.MaxSize) + " inches");
  PrintPair(8, "Largest Fish Avg Weight :", Weight(t.AvgLargestLbs, t.AvgLargestOz), MIDDLE,
            "Size :", TwoDecimals(t.AvgSize) + " inches");
  PrintPair(10, "Total Weight  Caught :", Weight(t.TotalCatchLbs, t.TotalCatchOz), RIGHT,
            "Total Place   Points :", IntegerText(t.TotalPlacePoints));
  PrintPair(11, "Total Bonus   Weight :", Weight(t.TotalBonusLbs, t.TotalBonusOz), RIGHT,
            "Total Bonus   Points :", IntegerText(t.TotalBonusPoints));
  PrintPair(12, "Total Penalty Weight :", Weight(t.TotalPenaltyLbs, t.TotalPenaltyOz), RIGHT,
            "Total Penalty Points :", IntegerText(t.TotalPenaltyPoints));
  // Under the weight and points columns.
  tui::PrintAt(13, LEFT, TEXT_ATTR, std::string(14, '\xC4'));
  tui::PrintAt(13, RIGHT, TEXT_ATTR, std::string(6, '\xC4'));
  PrintPair(14, "Total Net     Weight :", Weight(t.NetWeightLbs, t.NetWeightOz), RIGHT,
            "Total Net     Points :", IntegerText(t.NetPoints));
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
  tui::PrintAt(18, 10, NAME_ATTR, "File Summary Status Sheet for " + shortName + found);
  tui::PrintAt(18, 64, KEY_ATTR, "Esc = Exit");
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, TITLE_ATTR, "Creelbox File Summary");
  tui::HideCursor();
  app::WaitKey();
  tui::CloseWindow(window);
}

}  // namespace records
