// The printouts line by line: a records page of three trips, the summary
// sheet, the blank score sheet and the form feed, with their edge cases.
#include "print/printouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/tempdir.h"
#include "main/dispatch.h"
#include "print/blanksheet.h"
#include "print/printreport.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen_virtual.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

const std::string TITLE =
    "  Creelbox -- The Professional Fishing Trip Log Database for Serious Anglers.";
// The form feed follows the title directly, with no line end between them, so Lines() keeps the
// two in one piece.
const std::string FOOTER = TITLE + "\f";
// The score sheet has 78 stars under its heading but this line of 77 at its foot, so the two can't
// share a constant.
const std::string STARS = " " + std::string(77, '*');
const std::string DASHES = " " + std::string(78, '-');
const std::string TODAY = "06-15-2024";  // the virtual backend's date

// Text that is already wide enough comes back whole; nothing is cut off.
std::string Pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A printout split at its line ends; a page footer and the first line of the
// next page come out as one piece, as do the footer and nothing at the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Moving on by two steps over both bytes of the line end. A lone CR or LF doesn't split a line
  // and stays visible in the comparison.
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  // The rest is added even when it is empty, so text that ends in a line end gives one more,
  // empty, piece.
  lines.push_back(text.substr(from));
  return lines;
}

void ExpectPrintout(const std::vector<std::string>& expected) {
  std::vector<std::string> got = Lines(virt::PrinterOutput());
  // The loop runs to the longer of the two lists, and the conditions inside keep the index within
  // each. A printout that is too short or too long is then reported line by line, with a mark for
  // the absent side.
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < expected.size() ? expected[i] : "<extra>")
        << "line " << i + 1;
  }
}

std::vector<std::string> Blank(int n) { return std::vector<std::string>(std::size_t(n)); }

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class PrintoutTest : public testing_support::ScreenTest {
 protected:
  // The log is written under its bare name but returned as a path in the temporary directory, so
  // this depends on that directory being the current one.
  std::string Log(const std::string& name, const std::vector<app::TripRecord>& trips) {
    testing_support::WriteLog(name, trips);
    return (dir.path() / name).string();
  }
  testing_support::TempDir dir;
};

// ---- records ----

app::TripRecord FirstTrip() {
  using F = TripField;
  // The values show the rounding and trimming: 7.26 is printed as 7.3, 21.5 as 21.50, and the
  // blanks around the comments are dropped. BonusWeightOz and PenaltyWeightLbs are left out and
  // must come out as 0.
  return MakeTrip({{F::TripDate, "05-01-2024"},
                   {F::Location, "Lake Fork"},
                   {F::TournamentName, "Spring Open"},
                   {F::FishingPartners, "Bob"},
                   {F::WaterTemp, 68.0},
                   {F::WaterPh, 7.26},
                   {F::WaterConditions, "Stained"},
                   {F::AirTemp, 75.0},
                   {F::Barometer, 29.92},
                   {F::WeatherConditions, "Sunny"},
                   {F::BestLure, "Jig"},
                   {F::BestColor, "Black"},
                   {F::Depth, 14.0},
                   {F::Species, "Largemouth"},
                   {F::FishCaught, 6.0},
                   {F::NumberReleased, 4.0},
                   {F::LargestWeightLbs, 5.0},
                   {F::LargestWeightOz, 4.0},
                   {F::LargestSize, 21.5},
                   {F::CatchWeightLbs, 15.0},
                   {F::CatchWeightOz, 12.0},
                   {F::PlacePoints, 10.0},
                   {F::BonusWeightLbs, 1.0},
                   {F::BonusPoints, 5.0},
                   {F::PenaltyWeightOz, 8.0},
                   {F::PenaltyPoints, 2.0},
                   {F::Comments, "  Fish on the north shore.  "}});
}

// Nine-letter words, seven to a 76-character line: six lines of them, then
// words that need a seventh line and are not printed.
std::string LongComments() {
  std::string text;
  // Seven words with their six blanks take 7 * 9 + 6 = 69 characters. An eighth would need 79,
  // over the 76 of a line, so 42 words fill six lines exactly.
  for (int i = 0; i < 42; ++i) text += "abcdefghi ";
  return text + "LOSTWORDS LOSTWORDS LOSTWORDS";
}

app::TripRecord SecondTrip() {
  using F = TripField;
  // These numbers test the edges of their fields: 1234 and 123 are too wide, 14.0 and -1 fit
  // exactly, and the negative penalties must keep their signs. Fields left out must print as
  // blanks or zeros.
  return MakeTrip({{F::TripDate, "05-02-2024"},
                   {F::WaterTemp, 1234.0},
                   {F::WaterPh, 14.0},
                   {F::Barometer, 0.0},
                   {F::FishCaught, 123.0},
                   {F::NumberReleased, -1.0},
                   {F::PenaltyWeightLbs, -1.0},
                   {F::PenaltyWeightOz, -8.0},
                   {F::PenaltyPoints, -3.0},
                   {F::Comments, LongComments()}});
}

std::vector<std::string> PageHead(const std::string& shortName) {
  // Six lines. The label on the fifth is 26 characters and the name has 35, so the date starts
  // after 61 columns.
  return {"",
          std::string(29, ' ') + "Creelbox File Records",
          "",
          "",
          Pad(" File Record Contents for " + shortName, 26 + 35) + "Date : " + TODAY,
          STARS};
}

std::vector<std::string> CommentLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // A record takes six comment lines however many it has text for, each indented by two and padded
  // to 76. Six empty lines follow, so each block has the same height and the page length doesn't
  // depend on the comments.
  for (int i = 0; i < 6; ++i) out.push_back("  " + Pad(i < int(lines.size()) ? lines[i] : "", 76));
  Append(out, Blank(6));
  return out;
}

std::vector<std::string> FirstBlock() {
  // Fifteen lines come before the comments. With the twelve from CommentLines a block is 27 lines
  // high, which the page counts in ThreeTripsPrintTwoPages rest on.
  std::vector<std::string> b = {
      std::string(63, ' ') + "Rec:   1 of   3",
      " Date: 05-01-2024  Location: " + Pad("Lake Fork", 47),
      " Tournament Name: " + Pad("Spring Open", 58),
      "",
      " Fishing Partners: " + Pad("Bob", 57),
      " Water Temp:  68 F   Water Ph:  7.3  Water Conditions: " + Pad("Stained", 22),
      " Air Temp:  75 F   Barometer: 29.92 in  Weather Conditions: " + Pad("Sunny", 16),
      " Best Lure: " + Pad("Jig", 18) + "  Best Color: " + Pad("Black", 18) + "  Depth:  14 Ft.",
      " Species: " + Pad("Largemouth", 20) + "  Total Fish Caught:  6  Number Released:  4 ",
      "",
      " Largest Fish   Weight:   5 lbs   4 oz     Largest Fish  Size: 21.50 in.  ",
      "          Catch Weight:  15 lbs  12 oz        Place Points:    10",
      "          Bonus Weight:   1 lbs   0 oz        Bonus Points:     5",
      "        Penalty Weight:   0 lbs   8 oz      Penalty Points:     2",
      DASHES};
  Append(b, CommentLines({"Fish on the north shore."}));
  return b;
}

std::vector<std::string> SecondBlock() {
  // One full comment line as the wrapping should leave it: seven words joined by single blanks,
  // with none at the end. CommentLines adds the padding.
  std::string words;
  for (int i = 0; i < 7; ++i) words += (i ? " " : "") + std::string("abcdefghi");
  // A number too wide for its field is printed whole behind a percent sign and pushes the rest of
  // the line to the right: 1234 in three columns gives %1234, and 123 in two gives %123. The -1
  // just fills its two columns.
  std::vector<std::string> b = {
      std::string(63, ' ') + "Rec:   2 of   3",
      " Date: 05-02-2024  Location: " + Pad("", 47),
      " Tournament Name: " + Pad("", 58),
      "",
      " Fishing Partners: " + Pad("", 57),
      " Water Temp: %1234 F   Water Ph: 14.0  Water Conditions: " + Pad("", 22),
      " Air Temp:   0 F   Barometer:  0.00 in  Weather Conditions: " + Pad("", 16),
      " Best Lure: " + Pad("", 18) + "  Best Color: " + Pad("", 18) + "  Depth:   0 Ft.",
      " Species: " + Pad("", 20) + "  Total Fish Caught: %123  Number Released: -1 ",
      "",
      " Largest Fish   Weight:   0 lbs   0 oz     Largest Fish  Size:  0.00 in.  ",
      "          Catch Weight:   0 lbs   0 oz        Place Points:     0",
      "          Bonus Weight:   0 lbs   0 oz        Bonus Points:     0",
      "        Penalty Weight:  -1 lbs  -8 oz      Penalty Points:    -3",
      DASHES};
  // All six lines are alike, and the words left over in the comments have no line here.
  Append(b, CommentLines(std::vector<std::string>(6, words)));
  return b;
}

std::vector<std::string> ThirdBlock() {
  // A trip with nothing but a date still prints each label, with blanks for text and zeros for
  // numbers.
  std::vector<std::string> b = {
      std::string(63, ' ') + "Rec:   3 of   3",
      " Date: 05-03-2024  Location: " + Pad("", 47),
      " Tournament Name: " + Pad("", 58),
      "",
      " Fishing Partners: " + Pad("", 57),
      " Water Temp:   0 F   Water Ph:  0.0  Water Conditions: " + Pad("", 22),
      " Air Temp:   0 F   Barometer:  0.00 in  Weather Conditions: " + Pad("", 16),
      " Best Lure: " + Pad("", 18) + "  Best Color: " + Pad("", 18) + "  Depth:   0 Ft.",
      " Species: " + Pad("", 20) + "  Total Fish Caught:  0  Number Released:  0 ",
      "",
      " Largest Fish   Weight:   0 lbs   0 oz     Largest Fish  Size:  0.00 in.  ",
      "          Catch Weight:   0 lbs   0 oz        Place Points:     0",
      "          Bonus Weight:   0 lbs   0 oz        Bonus Points:     0",
      "        Penalty Weight:   0 lbs   0 oz      Penalty Points:     0",
      DASHES};
  Append(b, CommentLines({}));
  return b;
}

TEST_F(PrintoutTest, ThreeTripsPrintTwoPages) {
  std::string log =
      Log("LAKE.DBF", {FirstTrip(), SecondTrip(), MakeTrip({{TripField::TripDate, "05-03-2024"}})});
  print::PrintReport(log, print::ITEM_RECORDS);

  std::vector<std::string> expected = PageHead("LAKE.DBF");
  Append(expected, FirstBlock());
  Append(expected, SecondBlock());
  expected.push_back(STARS);
  // The footer ends page 1 without a line end; page 2 starts with an empty line.
  std::vector<std::string> page2 = PageHead("LAKE.DBF");
  // The empty first line of page 2 has no line end before it, only the form feed, so Lines() joins
  // it to the footer of page 1.
  page2[0] = FOOTER;
  Append(expected, page2);
  Append(expected, ThirdBlock());
  // The empty half of the page is 28 lines, one more than the 27 of a block. That is why the last
  // page comes out one line longer than a full one.
  Append(expected, Blank(28));
  expected.push_back(STARS);
  expected.push_back(FOOTER);
  ExpectPrintout(expected);
  // The words that didn't fit must not turn up anywhere, not even on the second page.
  EXPECT_EQ(virt::PrinterOutput().find("LOST"), std::string::npos);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_FALSE(virt::PrinterJobOpen());
  // 62 lines on a page of two trips, 63 on the last page of an odd count.
  std::string out = virt::PrinterOutput();
  // The first form feed divides the pages: page 1 is the text before it and page 2 the text after
  // it.
  std::size_t ff = out.find('\f');
  auto count = [](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = s.find("\r\n", at)) != std::string::npos; at += 2) ++n;
    return n;
  };
  // The title in the footer has no line end, so it is added by hand. Page 1 is 6 lines of heading,
  // 2 * 27 of records, the stars and the title, 62 in all; page 2 is 6 + 27 + 28 + 1 + 1 = 63.
  EXPECT_EQ(count(out.substr(0, ff)) + 1, 62u);
  EXPECT_EQ(count(out.substr(ff + 1)) + 1, 63u);
}

// Control bytes inside the fields of a trip (from a CSV import or a damaged
// log) print as blanks: the printout's only form feed is its footer's, and
// its only carriage returns end its lines.
TEST_F(PrintoutTest, ControlBytesInsideFieldsPrintAsBlanks) {
  using F = TripField;
  // The string after \x1b is split because E is a hex digit and would be read as part of the
  // escape. The lure needs its length of 5 given, or the string would end at the zero byte.
  std::string log = Log("LAKE.DBF", {MakeTrip({{F::TripDate, "05-01-2024"},
                                               {F::Location,
                                                "Lake\x1b"
                                                "E Fork"},
                                               {F::TournamentName, "Spring\fOpen"},
                                               {F::FishingPartners, "Bob\tAnn\x7f"},
                                               {F::Species, "Bass\r\nPike"},
                                               {F::BestLure, std::string("Jig\0x", 5)},
                                               {F::Comments, "North\rshore,\x1b[2J windy."}})});
  print::PrintReport(log, print::ITEM_RECORDS);
  const std::string out = virt::PrinterOutput();
  // The loop starts at 1, so the zero byte is left to the check of the lure below. CR, LF and form
  // feed are skipped because the printout uses them itself.
  for (char c = 1; c < 0x20; ++c) {
    if (c == '\r' || c == '\n' || c == '\f') continue;
    EXPECT_EQ(out.find(c), std::string::npos) << "control byte " << int(c);
  }
  EXPECT_EQ(out.find('\x7f'), std::string::npos);
  // find gives the first form feed. When that is also the last byte of the printout, there can be
  // no other.
  EXPECT_EQ(out.find('\f'), out.size() - 1) << "one form feed: the footer's";
  std::vector<std::string> lines = Lines(out);
  // One trip is an odd count, so the page has 63 lines. This has to be an ASSERT, as the indexes
  // below would run past the end of a shorter list.
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(lines[7], " Date: 05-01-2024  Location: " + Pad("Lake E Fork", 47));
  EXPECT_EQ(lines[8], " Tournament Name: " + Pad("Spring Open", 58));
  EXPECT_EQ(lines[10], " Fishing Partners: " + Pad("Bob Ann ", 57));
  EXPECT_EQ(lines[13].substr(0, 12 + 18), " Best Lure: " + Pad("Jig x", 18));
  // Each control byte becomes a blank of its own, so CR and LF together leave two. Only the escape
  // byte itself is replaced: the "[2J" after it is printed as text.
  EXPECT_EQ(lines[14].substr(0, 10 + 20), " Species: " + Pad("Bass  Pike", 20));
  EXPECT_EQ(lines[21], "  " + Pad("North shore, [2J windy.", 76));
}

TEST_F(PrintoutTest, AShortNameOver35CharactersRunsIntoTheDate) {
  const std::string name = "THE_LONG_NAMED_LOG_OF_A_WHOLE_SEASON_2024.DBF";
  // Guards the test itself: with a shorter name the line would be padded and the case would no
  // longer be tested.
  ASSERT_GT(name.size(), 35u);
  print::PrintReport(Log(name, {MakeTrip({})}), print::ITEM_RECORDS);
  // A name past its 35 columns is neither cut nor followed by a blank; the date comes straight
  // after it.
  EXPECT_EQ(Lines(virt::PrinterOutput())[4],
            " File Record Contents for " + name + "Date : " + TODAY);
  // The summary has a heading of its own, with 30 columns for the name, and must let a long name
  // run on in the same way.
  print::PrintReport(Log(name, {MakeTrip({})}), print::ITEM_SUMMARY);
  EXPECT_NE(
      virt::PrinterOutput().find(" File Summary Status Sheet for " + name + "Date : " + TODAY),
      std::string::npos);
}

// ---- summary ----

TEST_F(PrintoutTest, SummarySheet) {
  using F = TripField;
  std::string log = Log("LAKE.DBF", {FirstTrip(), MakeTrip({{F::FishCaught, 3.0},
                                                            {F::CatchWeightLbs, 4.0},
                                                            {F::LargestWeightLbs, 2.0},
                                                            {F::PlacePoints, 3.0}})});
  print::PrintReport(log, print::ITEM_SUMMARY);
  // Filling up to 48 characters makes the right half start in column 49, counted from 1.
  auto col49 = [](const std::string& left, const std::string& right) {
    return Pad(left, 48) + right;
  };
  // The largest fish average is (84 + 32) / 2 = 58 oz, or 3 lbs 10 oz. The average size stays
  // 21.5, not 10.75, so a trip without a size isn't counted in it. Net is caught plus bonus less
  // penalty: 19 lbs 12 oz + 1 lb - 8 oz = 20 lbs 4 oz, and 13 + 5 - 2 = 16 points.
  ExpectPrintout({
      "",
      std::string(30, ' ') + "Creelbox File Summary",
      "",
      "",
      Pad(" File Summary Status Sheet for LAKE.DBF", 31 + 30) + "Date : " + TODAY,
      STARS,
      "",
      "          Number of Trips : 2 ",
      col49("        Total Fish Caught : 9 ", "Average Fish Caught : 4.5"),
      "",
      "  Average Fish - (Weight) : 2  lbs 3.11 oz",  // 316 oz over 9 fish
      col49("  Largest Fish     Weight : 5  lbs 4  oz", "Size : 21.5 inches"),
      col49("  Largest Fish Avg Weight : 3  lbs 10 oz", "Size : 21.5 inches"),
      "",
      col49("     Total Weight  Caught : 19  lbs 12  oz", "Total Place   Points : 13 "),
      col49("     Total Bonus   Weight : 1  lbs 0  oz", "Total Bonus   Points : 5 "),
      col49("     Total Penalty Weight : 0  lbs 8  oz", "Total Penalty Points : 2 "),
      Pad(std::string(28, ' ') + std::string(14, '-'), 71) + std::string(6, '-'),
      col49("     Total Net     Weight : 20  lbs 4  oz", "Total Net     Points : 16 "),
      "",
      STARS,
      FOOTER,
  });
}

TEST_F(PrintoutTest, ASecondColumnThatIsPassedStartsANewLine) {
  // Columns count from 1, so reaching column 5 means four characters before it. A line of 48 is
  // already at column 49 and gets nothing, while one of 50 has passed it and goes on in a new line
  // after 48 blanks. In the last case only the text after the line end counts: "bc" needs two
  // blanks.
  struct {
    std::string line;
    int col;
    std::string want;
  } cases[] = {{"abc", 5, "abc "},
               {std::string(48, 'x'), 49, std::string(48, 'x')},
               {std::string(50, 'x'), 49, std::string(50, 'x') + "\r\n" + std::string(48, ' ')},
               {"a\r\nbc", 5, "a\r\nbc  "}};
  for (auto& c : cases) {
    // MoveToColumn changes the string it is given, so it works on a copy and the failure message
    // can still show the input.
    std::string line = c.line;
    print::MoveToColumn(line, c.col);
    EXPECT_EQ(line, c.want) << c.line;
  }
}

// ---- blank sheet, form feed, several logs ----

TEST_F(PrintoutTest, BlankScoreSheet) {
  const std::string rule = " " + std::string(77, '_');
  std::vector<std::string> expected = {
      "",
      std::string(29, ' ') + "Creelbox Blank Score Sheet",
      "",
      std::string(61, ' ') + "Date : " + TODAY,
      " " + std::string(78, '*'),
      "",
      " Date: ___________________   Location:  ______________________________________",
      "",
      " Tournament Name: ____________________________________________________________",
      "",
      " Fishing Partners: ___________________________________________________________",
      "",
      " Water Temp: ____ F   Water Ph: ___.__  Water Conditions: ____________________",
      "",
      " Air Temp: ____ F   Barometer: ____.__ in  Weather Conditions: _______________",
      "",
      " Best Lure: ___________________  Best Color: _______________  Depth: ____ Ft.",
      "",
      " Species: _____________________  Total Fish Caught: ___  Number Released: ___",
      "",
      " Largest Fish   Weight: ___ lbs  ___ oz     Largest Fish  Size: _____.__ in. ",
      "",
      "          Catch Weight: ___ lbs  ___ oz        Place Points: ________",
      "",
      "          Bonus Weight: ___ lbs  ___ oz        Bonus Points: ________",
      "",
      "        Penalty Weight: ___ lbs  ___ oz      Penalty Points: ________",
      "",
      "",
      " Comments: ___________________________________________________________________"};
  // Seven more writing lines for the comments, each with an empty line above it.
  for (int i = 0; i < 7; ++i) Append(expected, {"", rule});
  Append(expected, Blank(9));
  Append(expected,
         {" Signature: ________________________________  Date: _______________________", "", "",
          "   Witness: ________________________________  Date: _______________________", "", "",
          STARS, FOOTER});
  // Checks the table before anything is printed: 30 lines down to the comments, 14 of rules, 9
  // empty and 8 at the foot make 61. A slip made while editing the table then shows up here and
  // not as a shifted printout.
  ASSERT_EQ(expected.size(), 61u);  // 60 lines, then the title line and the form feed
  print::PrintBlankSheet();
  ExpectPrintout(expected);
  EXPECT_EQ(tui::StackDepth(), 0) << "no window";
}

TEST_F(PrintoutTest, EjectPrintsAFormFeedOnlyAndNeedsACurrentLog) {
  app::AppState state;
  state.CurrentFile = Log("LAKE.DBF", {MakeTrip({})});
  // Choice 307 is the form feed. The log only has to be there and hold a trip; none of it is
  // printed.
  app::RunChoice(state, 307);
  EXPECT_EQ(virt::PrinterOutput(), "\f");

  // Starts afresh, so that the form feed from the first half isn't taken for output of the second.
  SetUp();
  state.CurrentFile.clear();
  // Queued ahead of the call, because the message about the absent log waits for a key.
  virt::Key(virt::ENTER);
  app::RunChoice(state, 307);
  EXPECT_EQ(virt::PrinterOutput(), "");
  EXPECT_TRUE(virt::PrinterLog().empty());
  EXPECT_EQ(virt::Bells(), 1);
  EXPECT_EQ(virt::Pending(), 0u) << "the message was shown and answered";
}

TEST_F(PrintoutTest, SummariesOfSeveralLogsPrintOnePageEach) {
  Log("A.DBF", {MakeTrip({{TripField::FishCaught, 1.0}})});
  Log("B.DBF", {MakeTrip({{TripField::FishCaught, 2.0}}), MakeTrip({})});
  app::AppState state;
  // A path outside the test's directory, to show that the choice prints the logs picked from the
  // list and leaves the current one as it was.
  state.CurrentFile = "/elsewhere/CURRENT.DBF";
  // The keys for the whole run are queued first. The list comes back after each summary, until Esc
  // ends it.
  virt::Key(virt::ENTER);    // A.DBF, the highlighted entry
  virt::ExtKey(virt::DOWN);  // then B.DBF
  virt::Key(virt::ENTER);
  virt::Key(virt::ESC);  // and no more
  app::RunChoice(state, 304);
  std::string out = virt::PrinterOutput();
  // Each summary ends in one form feed, so two of them mean two pages.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);
  EXPECT_LT(out.find("Status Sheet for A.DBF"), out.find("Status Sheet for B.DBF"));
  // Only B.DBF has two trips, so this line can come from no sheet but its own.
  EXPECT_NE(out.find("Number of Trips : 2 "), std::string::npos);
  EXPECT_EQ(state.CurrentFile, "/elsewhere/CURRENT.DBF");
}

TEST_F(PrintoutTest, SummariesCancelledAtOncePrintNothing) {
  Log("A.DBF", {MakeTrip({})});
  app::AppState state;
  virt::Key(virt::ESC);
  app::RunChoice(state, 304);
  EXPECT_EQ(virt::PrinterOutput(), "");
  // An empty log shows that no job was even begun, which empty output alone would not prove.
  EXPECT_TRUE(virt::PrinterLog().empty());
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(PrintoutTest, ALogWithoutTripsPrintsNothing) {
  std::string log = Log("EMPTY.DBF", {});
  // The form feed is refused along with the two reports, although it would print nothing from the
  // log.
  for (int item : {print::ITEM_RECORDS, print::ITEM_SUMMARY, print::ITEM_FORM_FEED}) {
    // Answers the message that each call shows in place of printing.
    virt::Key(virt::ENTER);
    print::PrintReport(log, item);
  }
  EXPECT_TRUE(virt::PrinterLog().empty());
  // Nothing is reset within the loop, so the bells add up: one for each of the three items.
  EXPECT_EQ(virt::Bells(), 3);
}

}  // namespace
