// The file summary: its totals, averages and maxima over small logs as the
// window shows them, the number texts, and totals past 16 bits.
#include "records/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tempdir.h"
#include "support/screen_test.h"
#include "support/triplog.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

// Where the window's values stand: window rows and columns inside the frame
// of the centred 20 x 78 window (screen row = row + 3, column = col + 2).
struct Value {
  // Window coordinates as ValueAt takes them, not screen ones: row 2, column 29 is screen row 5,
  // column 31.
  int row, col;
  // Begins with the sign's place, a blank or a minus, so 3 is written " 3". Units belong in it
  // too, because ValueAt takes a blank as the end of a value.
  const char* expected;
};
// Columns of the sign's place in the three value columns; the first digit stands one further
// right.
constexpr int LEFT = 29, MIDDLE = 60, RIGHT = 70;

// The value shown at a window position, as many characters as `expected`
// has; "+" marks one that runs on (no blank or frame after it).
std::string ValueAt(int row, int col, const std::string& expected) {
  // With " 3" expected and 30 on the screen, the characters read are " 3" and the next is '0', so
  // the result is " 3+" and the comparison fails. Without that mark a number with extra digits
  // would pass.
  std::string text;
  for (std::size_t i = 0; i < expected.size(); ++i)
    text += char(virt::CharAt(row + 3, col + 2 + int(i)));
  // The character after the value may also be the frame's right side (0xBA): a seven-character
  // value at RIGHT fills window columns 70 to 76 and the frame stands at 77.
  std::uint8_t next = virt::CharAt(row + 3, col + 2 + int(expected.size()));
  if (next != ' ' && next != 0xBA) text += '+';
  return text;
}

void ExpectValue(int row, int col, const std::string& expected) {
  EXPECT_EQ(ValueAt(row, col, expected), expected) << "at row " << row << ", column " << col;
}

class FileSummaryTest : public testing_support::ScreenTest {
 protected:
  // Shows the summary of a log of these trips and leaves it on the screen.
  void Show(const std::vector<app::TripRecord>& trips, const std::string& name = "LAKE.DBF") {
    // The log is written under its bare name but read through dir.path(), so both must lead to the
    // same file.
    testing_support::WriteLog(name, trips);
    // No key is scripted, so the wait for one ends in ScriptExhausted and the window stays up to
    // be read. A summary that returned by itself would fail here.
    EXPECT_THROW(records::FileSummary((dir.path() / name).string()), tui::screen::ScriptExhausted);
  }
  // Lives for the whole test: calling SetUp again does not renew it, so the cases of a loop write
  // over the same LAKE.DBF.
  testing_support::TempDir dir;
};

// Only the positions listed in `values` are checked; the rest of the window may hold anything.
struct SummaryCase {
  const char* name;
  std::vector<app::TripRecord> trips;
  std::vector<Value> values;
};

// Fields left out of MakeTrip count as nothing. Fish per trip is divided by the number of trips (7
// fish over 3 trips is 2.33), but the mean largest weight and size only by the trips that have
// one, so an empty trip beside a size of 10.25 leaves the mean at 10.25.
std::vector<SummaryCase> Cases() {
  using F = TripField;
  // Weights are worked out in ounces and split again. 1 lb 2 oz over 3 fish is 18 / 3 = 6 oz;
  // largest fish of 2 lbs and 1 lb 15 oz average 63 / 2 = 31.5 oz, or 1 lb 15.5 oz. Net is catch
  // plus bonus less penalty: 1 lb less 2 lbs 4 oz is -20 oz, shown as -1 lbs-4 oz, the minus
  // taking the blank's place.
  return {
      {"average fish weight in whole ounces",
       {MakeTrip({{F::FishCaught, 3.0}, {F::CatchWeightLbs, 1.0}, {F::CatchWeightOz, 2.0}})},
       {{5, LEFT, " 0 lbs 6 oz"}, {3, MIDDLE, " 3"}, {3, LEFT, " 3"}, {2, LEFT, " 1"}}},
      {"heaviest fish: ounces decide between equal pounds",
       {MakeTrip({{F::LargestWeightLbs, 3.0}, {F::LargestWeightOz, 2.0}}),
        MakeTrip({{F::LargestWeightLbs, 3.0}, {F::LargestWeightOz, 9.0}})},
       {{7, LEFT, " 3 lbs 9 oz"}}},
      {"heaviest fish: more pounds beat more ounces",
       {MakeTrip({{F::LargestWeightLbs, 3.0}, {F::LargestWeightOz, 9.0}}),
        MakeTrip({{F::LargestWeightLbs, 4.0}}),
        MakeTrip({{F::LargestWeightLbs, 0.0}, {F::LargestWeightOz, 20.0}})},
       {{7, LEFT, " 4 lbs 0 oz"}}},
      {"a trip without a largest fish counts only as a trip",
       {MakeTrip({}), MakeTrip({{F::LargestWeightLbs, 2.0}, {F::LargestSize, 5.0}})},
       {{2, LEFT, " 2"},
        {8, LEFT, " 2 lbs 0 oz"},
        {8, MIDDLE, " 5 inches"},
        {7, MIDDLE, " 5 inches"}}},
      {"mean largest weight with half an ounce",
       {MakeTrip({{F::LargestWeightLbs, 2.0}}),
        MakeTrip({{F::LargestWeightLbs, 1.0}, {F::LargestWeightOz, 15.0}})},
       {{8, LEFT, " 1 lbs 15.5 oz"}}},
      {"a zero size is not averaged",
       {MakeTrip({{F::LargestSize, 10.25}}), MakeTrip({})},
       {{8, MIDDLE, " 10.25 inches"}, {7, MIDDLE, " 10.25 inches"}}},
      {"net weight below zero is negative in both parts",
       {MakeTrip({{F::CatchWeightLbs, 1.0},
                  {F::PenaltyWeightLbs, 2.0},
                  {F::PenaltyWeightOz, 4.0},
                  {F::PlacePoints, 3.0},
                  {F::PenaltyPoints, 5.0}})},
       {{14, LEFT, "-1 lbs-4 oz"},
        {14, RIGHT, "-2"},
        {12, LEFT, " 2 lbs 4 oz"},
        {12, RIGHT, " 5"}}},
      {"averages are cut, not rounded",
       {MakeTrip({{F::LargestSize, 2.999}})},
       {{8, MIDDLE, " 2.99 inches"}}},
      {"averages of thirds",
       {MakeTrip({{F::FishCaught, 7.0}}), MakeTrip({}), MakeTrip({})},
       {{3, MIDDLE, " 2.33"}, {5, LEFT, " 0 lbs 0 oz"}}},
      {"no fish, size or largest fish: the averages are 0",
       {MakeTrip({})},
       {{3, MIDDLE, " 0"},
        {5, LEFT, " 0 lbs 0 oz"},
        {8, LEFT, " 0 lbs 0 oz"},
        {8, MIDDLE, " 0 inches"}}},
      {"weights carry ounces into pounds across trips",
       {MakeTrip({{F::CatchWeightLbs, 5.0}, {F::CatchWeightOz, 12.0}, {F::BonusWeightOz, 9.0}}),
        MakeTrip({{F::CatchWeightLbs, 2.0},
                  {F::CatchWeightOz, 7.0},
                  {F::BonusWeightOz, 9.0},
                  {F::BonusPoints, 2.0}})},
       {{10, LEFT, " 8 lbs 3 oz"},
        {11, LEFT, " 1 lbs 2 oz"},
        {11, RIGHT, " 2"},
        {14, LEFT, " 9 lbs 5 oz"},
        {14, RIGHT, " 2"}}},
      {"penalties typed with either sign add up to their true weight",
       {MakeTrip({{F::PenaltyWeightLbs, -1.0}, {F::PenaltyWeightOz, -8.0}}),
        MakeTrip({{F::PenaltyWeightLbs, 2.0}})},
       {{12, LEFT, " 0 lbs 8 oz"}, {14, LEFT, " 0 lbs-8 oz"}}},
  };
}

TEST_F(FileSummaryTest, ShowsTheTotalsOfSmallLogs) {
  for (const SummaryCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Show leaves the last case's window open, so each case needs a fresh screen and script.
    SetUp();
    Show(c.trips);
    for (const Value& v : c.values) ExpectValue(v.row, v.col, v.expected);
  }
}

TEST_F(FileSummaryTest, FramesTheTotalsWithTitleAndFileName) {
  Show({MakeTrip({})}, "SPRING.DBF");
  // Screen row 3 is the window's top border, and row 21 its last row inside the frame.
  EXPECT_EQ(virt::RowText(3, 28, 25), "[ Creelbox File Summary ]");
  EXPECT_EQ(virt::RowText(21, 12, 40), "File Summary Status Sheet for SPRING.DBF");
  EXPECT_EQ(virt::AttrAt(21, 12), 0x1B);
  EXPECT_EQ(virt::RowText(21, 66, 10), "Esc = Exit");
  // The label's 17 characters end at column 27, which leaves one blank before the sign's place at
  // LEFT.
  ExpectValue(2, LEFT - 18, "Number of Trips :");
  EXPECT_EQ(virt::AttrAt(5, 13), 0x13) << "labels in cyan";
  EXPECT_EQ(virt::AttrAt(5, 32), 0x1E) << "values in yellow";
  // The rules stand in window row 13, between the penalties and the net figures. RowText counts
  // screen columns, not bytes, so 14 columns give 14 dashes.
  EXPECT_EQ(virt::RowText(16, LEFT + 2, 14), "──────────────");
  EXPECT_EQ(virt::RowText(16, RIGHT + 2, 7), "────── ");
}

TEST_F(FileSummaryTest, AnyKeyClosesTheWindow) {
  // Queued before the call, because FileSummary reads the script itself and would otherwise throw
  // instead of returning.
  virt::Key('x');
  testing_support::WriteLog("LAKE.DBF", {MakeTrip({})});
  records::FileSummary((dir.path() / "LAKE.DBF").string());
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(FileSummaryTest, ASecondLogStartsAfresh) {
  // If totals or maxima outlived a call, the second window would show 20.5 inches and 4 fish.
  Show({MakeTrip({{TripField::LargestSize, 20.5}, {TripField::FishCaught, 4.0}})}, "FIRST.DBF");
  SetUp();
  Show({MakeTrip({{TripField::LargestSize, 5.0}})}, "SECOND.DBF");
  ExpectValue(7, MIDDLE, " 5 inches");
  ExpectValue(3, LEFT, " 0");
}

TEST_F(FileSummaryTest, WithoutRecordsOnlyTheMessageShows) {
  testing_support::WriteLog("EMPTY.DBF", {});
  // Answers the message; the bell count and the empty window stack then show that it appeared and
  // was closed.
  virt::Key(virt::ENTER);
  records::FileSummary((dir.path() / "EMPTY.DBF").string());
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Bells(), 1);
}

// 16-bit totals would wrap past 32,767: 3 x 20,000 fish reads as -5,536.
// The widest values a log of 50,000 trips reaches keep their labels whole.
TEST_F(FileSummaryTest, TotalsPastSixteenBitsAreWholeAndKeepTheLayout) {
  using F = TripField;
  std::vector<app::TripRecord> trips(3, MakeTrip({{F::FishCaught, 20000.0},
                                                  {F::PlacePoints, 30000.0},
                                                  {F::CatchWeightLbs, 30000.0},
                                                  {F::CatchWeightOz, 15.0},
                                                  {F::LargestWeightLbs, 30000.0},
                                                  {F::LargestWeightOz, 8.0}}));
  Show(trips);
  ExpectValue(3, LEFT, " 60000");
  // 3 x 15 oz is 45 oz, which carries 2 lbs and leaves 13.
  ExpectValue(10, LEFT, " 90002 lbs 13 oz");
  ExpectValue(10, RIGHT, " 90000");
  ExpectValue(8, LEFT, " 30000 lbs 8 oz");
  // That is 24.00075 oz, or 1 lb and 8.00075 oz. Cut after two decimals it keeps its zeros, while
  // an exact 8 would show no point.
  ExpectValue(5, LEFT, " 1 lbs 8.00 oz");  // 1,440,045 oz over 60,000 fish

  // As much as 50,000 trips of 20 fish, 20 lbs and 19 points each.
  std::vector<app::TripRecord> big(200, MakeTrip({{F::FishCaught, 5000.0},
                                                  {F::CatchWeightLbs, 4999.0},
                                                  {F::CatchWeightOz, 15.0},
                                                  {F::PlacePoints, 4750.0},
                                                  {F::PenaltyWeightLbs, -4999.0},
                                                  {F::PenaltyPoints, -4750.0}}));
  SetUp();
  Show(big);
  ExpectValue(3, LEFT, " 1000000");
  // 200 x 15 oz is 3,000 oz, or 187 lbs 8 oz, on top of 200 x 4,999 = 999,800 lbs.
  ExpectValue(10, LEFT, " 999987 lbs 8 oz");
  ExpectValue(12, LEFT, "-999800 lbs 0 oz");
  ExpectValue(10, RIGHT, " 950000");
  ExpectValue(12, RIGHT, "-950000");
  // The penalties are negative, so taking them away adds 999,800 lbs to the catch.
  ExpectValue(14, LEFT, " 1999787 lbs 8 oz");
  // Eight characters from column 70 would end on the frame at 77; starting at 69 they end at 76.
  ExpectValue(14, RIGHT - 1, " 1900000");  // moved left rather than cut by the frame
  for (const char* label : {" Total Place   Points :  ", " Total Penalty Points : ",
                            " Total Net     Points :", " Average Fish Caught :  5000"})
    EXPECT_NE(virt::ScreenDump().find(label), std::string::npos) << label << virt::ScreenDump();
}

// The widest totals a log can hold (a million trips of the largest 16-bit
// values, either sign) never meet a label: every label and every value
// stands whole on the screen.
TEST_F(FileSummaryTest, TheWidestTotalsNeverMeetALabel) {
  // 64-bit, since MOST * TRIPS is 32,767,000,000 and would overflow a 32-bit int.
  constexpr std::int64_t TRIPS = 1000000, MOST = 32767, LEAST = -32768;
  // Filled by hand and passed straight to the window, so no log of a million records is needed.
  // The figures are chosen for width and need not agree with each other.
  records::SummaryTotals t;
  t.TripCount = TRIPS;
  t.TotalFish = MOST * TRIPS;
  t.AvgFishPerTrip = float(MOST);
  // Multiplied before dividing, so no fraction of a pound is lost per trip: 557,039 oz x 1,000,000
  // / 16 is 34,814,937,500 lbs.
  t.AvgFishWeightLbs = (MOST * 16 + MOST) * TRIPS / 16;  // one fish in all
  t.AvgFishWeightOz = 15.99f;
  t.MaxWeightLbs = MOST;
  // Ounces of the largest fish are shown as given, not carried into pounds.
  t.MaxWeightOz = MOST;
  t.MaxSize = 3.4e38f;
  t.AvgLargestLbs = MOST + MOST / 16;
  t.AvgLargestOz = 15.5f;
  t.AvgSize = 3.4e38f;
  t.TotalCatchLbs = (MOST * 16 + MOST) * TRIPS / 16;
  t.TotalCatchOz = 15;
  t.TotalPlacePoints = MOST * TRIPS;
  t.TotalBonusLbs = t.TotalCatchLbs;
  t.TotalBonusOz = 15;
  t.TotalBonusPoints = MOST * TRIPS;
  t.TotalPenaltyLbs = (LEAST * 16 + LEAST) * TRIPS / 16;
  t.TotalPenaltyOz = -15;
  t.TotalPenaltyPoints = LEAST * TRIPS;
  t.NetWeightLbs = 2 * t.TotalCatchLbs - t.TotalPenaltyLbs;
  t.NetWeightOz = 13;
  t.NetPoints = 2 * MOST * TRIPS - LEAST * TRIPS;
  // The text before the name takes 30 columns from column 12, and "Esc = Exit" starts at 66. That
  // leaves 23 for the name and one blank, so these 31 characters become 11, a mark and 11.
  const std::string longName = "BASS_TOURNAMENT_LOG_OF_2027.DBF";
  EXPECT_THROW(records::ShowSummaryWindow(t, longName), tui::screen::ScriptExhausted);
  const std::string screen = virt::ScreenDump();
  // Label and value are looked for as one text, wherever they stand, because wide values may move;
  // an overlap would break the match.
  for (const char* text :
       {"Number of Trips :  1000000", "Total Fish Caught :  32767000000",
        "Average Fish Caught :  32767", "Largest Fish     Weight :  32767 lbs 32767 oz",
        "Size :  3.4E+38 inches", "Total Weight  Caught :  34814937500 lbs 15 oz",
        "Total Place   Points :  32767000000", "Total Penalty Weight : -34816000000 lbs-15 oz",
        "Total Penalty Points : -32768000000", "Total Net     Weight :  104445875000 lbs 13 oz",
        "Total Net     Points :  98302000000"})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  // The long name is shortened before "Esc = Exit", with a blank between.
  EXPECT_NE(screen.find("File Summary Status Sheet for BASS_TOURNA~OF_2027.DBF Esc = Exit"),
            std::string::npos)
      << screen;
}

// Whole numbers show no point, values below one no leading zero, and in exponent form the cut
// falls before the E. 15.7f is stored slightly below 15.7 and must still read 15.7, so cutting its
// exact value would not do.
TEST(SummaryNumbers, TwoDecimalsCutsAfterThePoint) {
  struct {
    float value;
    const char* text;
  } cases[] = {{7.0f / 3, " 2.33"}, {0.75f, " .75"}, {4, " 4"},        {0, " 0"},
               {2.999f, " 2.99"},   {-1.5f, "-1.5"}, {15.7f, " 15.7"}, {12345678.0f, " 1.23E+07"}};
  for (const auto& c : cases) EXPECT_EQ(records::TwoDecimals(c.value), c.text) << c.value;
}

// 31.7 oz gives 1 lb and keeps the fraction, 15.7; exactly 16 oz carries in full and leaves 0; -20
// oz becomes -1 lb and -4 oz.
TEST(SummaryNumbers, SplitOuncesCarriesPoundsWithOneSign) {
  struct {
    std::int64_t lbs;
    float oz;
    std::int64_t wantLbs;
    float wantOz;
  } cases[] = {{0, 31.7f, 1, 15.7f}, {0, 40, 2, 8},   {0, 15.5f, 0, 15.5f},
               {0, -20, -1, -4},     {2, -3, -2, -3}, {1, 16, 2, 0}};
  for (const auto& c : cases) {
    // SplitOunces changes its arguments in place, so it works on copies and the failure text can
    // still name the input.
    std::int64_t lbs = c.lbs;
    float oz = c.oz;
    records::SplitOunces(lbs, oz);
    EXPECT_EQ(lbs, c.wantLbs) << c.lbs << " " << c.oz;
    // 31.7f less 16 need not be the very float 15.7f, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(oz, c.wantOz) << c.lbs << " " << c.oz;
  }
}

TEST(SummaryNumbers, ComputeSummaryReportsAFileItCannotRead) {
  // A file that cannot be opened is reported in the result, not by an exception, so callers have
  // to look at ReadError before using the totals.
  EXPECT_TRUE(records::ComputeSummary("/nonexistent/LAKE.DBF").ReadError);
}

}  // namespace
