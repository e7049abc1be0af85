// The summary sheet of a log: the totals of ComputeSummary on one page. The
// second column starts at column 49 and the net points' rule at 72; a value
// that runs past them pushes the rest of its line onto the next.
#include <algorithm>
#include <string>

#include "print/printouts.h"
#include "records/summary.h"

namespace print {
namespace {

using records::TwoDecimals;

std::string Blanks(int n) { return std::string(std::size_t(std::max(n, 0)), ' '); }

// A number printed on its own: its number text and one blank.
std::string Item(std::int64_t value) { return records::IntegerText(value) + " "; }

std::string Weight(std::int64_t lbs, std::int64_t oz) {
  return Item(lbs) + " lbs" + Item(oz) + " oz";
}

std::string Weight(std::int64_t lbs, float oz) {
  return Item(lbs) + " lbs" + TwoDecimals(oz) + " oz";
}

// Two blanks of indent, a label and its value, then the second column.
std::string Pair(const std::string& left, const std::string& right = {}) {
  std::string line = "  " + left;
  if (!right.empty()) {
    MoveToColumn(line, 49);
    line += right;
  }
  return line;
}

}  // namespace

void MoveToColumn(std::string& line, int col) {
  std::size_t lineStart = line.rfind("\r\n");
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
  int at = int(line.size() - lineStart) + 1;
  if (at > col) {
    line += "\r\n";
    at = 1;
  }
  line += Blanks(col - at);
}

void PrintSummarySheet(Printout& p, const std::string& fileName, const std::string& shortName,
                       const std::string& date, bool& readError) {
  records::SummaryTotals t = records::ComputeSummary(fileName);
  if (t.ReadError) {
    readError = true;
    return;
  }
  PrintLine(p);
  if (Cancelled(p)) return;
  PrintLine(p, Blanks(30) + "Creelbox File Summary");
  PrintLine(p);
  PrintLine(p);
  PrintLine(p, " File Summary Status Sheet for " + shortName + Blanks(30 - int(shortName.size())) +
                   "Date : " + date);
  PrintLine(p, StarRule());
  PrintLine(p);
  PrintLine(p, Pair("        Number of Trips :" + Item(t.TripCount)));
  PrintLine(p, Pair("      Total Fish Caught :" + Item(t.TotalFish),
                    "Average Fish Caught :" + TwoDecimals(t.AvgFishPerTrip)));
  PrintLine(p);
  PrintLine(p, Pair("Average Fish - (Weight) :" + Weight(t.AvgFishWeightLbs, t.AvgFishWeightOz)));
  PrintLine(p, Pair("Largest Fish     Weight :" + Weight(t.MaxWeightLbs, t.MaxWeightOz),
                    "Size :" + TwoDecimals(t.MaxSize) + " inches"));
  PrintLine(p, Pair("Largest Fish Avg Weight :" + Weight(t.AvgLargestLbs, t.AvgLargestOz),
                    "Size :" + TwoDecimals(t.AvgSize) + " inches"));
  PrintLine(p);
  PrintLine(p, Pair("   Total Weight  Caught :" + Weight(t.TotalCatchLbs, t.TotalCatchOz),
                    "Total Place   Points :" + Item(t.TotalPlacePoints)));
  PrintLine(p, Pair("   Total Bonus   Weight :" + Weight(t.TotalBonusLbs, t.TotalBonusOz),
                    "Total Bonus   Points :" + Item(t.TotalBonusPoints)));
  PrintLine(p, Pair("   Total Penalty Weight :" + Weight(t.TotalPenaltyLbs, t.TotalPenaltyOz),
                    "Total Penalty Points :" + Item(t.TotalPenaltyPoints)));
  std::string rules = Blanks(28) + std::string(14, '-');
  MoveToColumn(rules, 72);
  PrintLine(p, rules + std::string(6, '-'));
  PrintLine(p, Pair("   Total Net     Weight :" + Weight(t.NetWeightLbs, t.NetWeightOz),
                    "Total Net     Points :" + Item(t.NetPoints)));
  PrintLine(p);
  PrintLine(p, StarRule());
  PrintText(p, std::string(PRINT_TITLE_LINE) + FORM_FEED);
}

}  // namespace print
