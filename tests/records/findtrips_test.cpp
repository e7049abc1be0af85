// Find trips: each kind of condition and two together on a fixture log, the
// messages for conditions that cannot be read, the reading at the places
// found, and the reviews (summary, What worked, printout, CSV) of a found set
// against the same reviews of a log that holds just those trips.
#include "records/findtrips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tempdir.h"
#include "print/printreport.h"
#include "records/csvcommands.h"
#include "records/summary.h"
#include "records/tripblocks.h"
#include "records/tripfilter.h"
#include "records/whatworked.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen_virtual.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using records::FilterCondition;
using records::FilterTest;
using testing_support::MakeTrip;

// Eight trips; the comment after each says what the conditions below see.
std::vector<app::TripRecord> Fixture() {
  // Every trip gets the same pH of 7.5, so a range around it has to match the whole log, while the
  // other fields tell the trips apart.
  auto trip = [](const char* date, const char* where, const char* species, double fish,
                 const char* lure, double depth, double lbs, double oz) {
    return MakeTrip({{TripField::TripDate, date},
                     {TripField::Location, where},
                     {TripField::Species, species},
                     {TripField::FishCaught, fish},
                     {TripField::BestLure, lure},
                     {TripField::Depth, depth},
                     {TripField::CatchWeightLbs, lbs},
                     {TripField::CatchWeightOz, oz},
                     {TripField::WaterPh, 7.5}});
  };
  // The numbers at the line ends count from 1, but the places used by the tests count from 0: the
  // trip marked 3 is place 2. Place 5 has a date that does not exist, place 4 an empty lure and
  // zero values, and place 2 differs from "Lake Fork" in case and blanks only. Changing a row
  // changes the expected places of several cases.
  return {
      trip("06-05-2023", "Lake Fork", "Largemouth", 5, "Spinner", 8, 10, 4),           // 1
      trip("07-10-2023", "Lake Fork", "Largemouth", 2, "Worm", 15, 3, 0),              // 2
      trip("06-20-2024", "  lake FORK ", "Crappie", 7, "spinner ", 4, 2, 8),           // 3
      trip("06-01-2024", "Toledo Bend", "Largemouth", 3, "Jig", 20, 6, 2),             // 4
      trip("05-15-2024", "Lake Fork Marina", "Crappie", 0, "", 0, 0, 0),               // 5
      trip("13-45-2024", "Lake Fork", "Largemouth", 1, "Worm", 12, 1, 1),              // 6
      trip("06-30-2022", "Sam Rayburn", "White bass", 9, "Spoon", 30, 9, 15),          // 7
      trip("06-11-2024", "Up by Lake Fork dam", "Largemouth", 4, "Spinner", 12, 5, 5)  // 8
  };
}

// Leaving out the second value gives a range that is open at its upper end; an empty first value
// opens the lower one.
FilterCondition Cond(TripField field, FilterTest test, std::string value, std::string to = "") {
  return {field, test, std::move(value), std::move(to)};
}

// Usable only on a log of the eight fixture trips: Total counts the trips looked at, not those
// that match, so it must be 8 even when nothing is found.
std::vector<std::uint32_t> Find(const std::string& log, const std::vector<FilterCondition>& c) {
  records::PreparedFilter filter;
  std::string message;
  EXPECT_TRUE(records::PrepareFilter(c, filter, message)) << message;
  records::FoundTrips found = records::FindTrips(log, filter);
  EXPECT_FALSE(found.ReadError);
  EXPECT_EQ(found.Total, 8);
  return found.Places;
}

class FindTripsTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.TodayDate = "06-15-2024";
    state.CurrentFile = (dir.path() / "LAKE.DBF").string();
    // The log is written anew at each call, also when a test calls SetUp() itself.
    testing_support::WriteLog(state.CurrentFile, Fixture());
  }
  testing_support::TempDir dir;
  app::AppState state;
};

// Both ends of a range belong to it: depths 8 and 15 are found by 8 to 15, and 06-01 and 06-20 by
// the date range. The place with date 13-45-2024 stays out of date and month conditions but takes
// part in the others. "Contains" finds place 7, where the name stands in the middle, while "starts
// with" does not. A month matches in any year, so June brings trips from 2022, 2023 and 2024.
// "Equals" with nothing is a valid condition and finds place 4, unlike "contains" with nothing.
TEST_F(FindTripsTest, EachKindOfConditionAndTwoTogether) {
  using F = TripField;
  struct {
    const char* name;
    std::vector<FilterCondition> conditions;
    std::vector<std::uint32_t> places;
  } cases[] = {
      {"contains, any case, blanks around",
       {Cond(F::Location, FilterTest::Contains, "lake fork")},
       {0, 1, 2, 4, 5, 7}},
      {"equals ignores case and blanks around",
       {Cond(F::Location, FilterTest::Equals, " LAKE FORK")},
       {0, 1, 2, 5}},
      {"starts with", {Cond(F::Location, FilterTest::StartsWith, "Lake")}, {0, 1, 2, 4, 5}},
      {"equals nothing: the field is empty", {Cond(F::BestLure, FilterTest::Equals, "")}, {4}},
      {"number from..to", {Cond(F::Depth, FilterTest::Range, "8", "15")}, {0, 1, 5, 7}},
      {"number from only", {Cond(F::FishCaught, FilterTest::Range, "5")}, {0, 2, 6}},
      {"number to only", {Cond(F::FishCaught, FilterTest::Range, "", "1")}, {4, 5}},
      {"a real number field",
       {Cond(F::WaterPh, FilterTest::Range, "7.4", "7.6")},
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"date from..to (no real date: never)",
       {Cond(F::TripDate, FilterTest::Range, "06-01-2024", "6/20/2024")},
       {2, 3, 7}},
      {"month is, by name", {Cond(F::TripDate, FilterTest::MonthIs, "June")}, {0, 2, 3, 6, 7}},
      {"month is, by number", {Cond(F::TripDate, FilterTest::MonthIs, "7")}, {1}},
      {"two ANDed: Lake Fork in June",
       {Cond(F::Location, FilterTest::Contains, "Lake Fork"),
        Cond(F::TripDate, FilterTest::MonthIs, "jun")},
       {0, 2, 7}},
      {"two ANDed, none meets both",
       {Cond(F::Species, FilterTest::Equals, "Crappie"),
        Cond(F::BestLure, FilterTest::Contains, "jig")},
       {}},
      {"no condition: every trip", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Places are compared as a sequence, so they also have to come in the order of the log.
    EXPECT_EQ(Find(state.CurrentFile, c.conditions), c.places);
  }
}

// The number in a message is the position of the faulty condition, counted from 1: with a good
// Species condition first, the bad depth is reported as condition 2. "inf", which C++ number
// parsing would accept, is refused as a depth.
TEST_F(FindTripsTest, ConditionsThatCannotBeReadSayWhichAndWhy) {
  using F = TripField;
  struct {
    std::vector<FilterCondition> conditions;
    const char* message;
  } cases[] = {
      {{Cond(F::Location, FilterTest::Contains, "  ")},
       "Condition 1: type the text to look for in Location"},
      {{Cond(F::Species, FilterTest::Equals, "Bass"), Cond(F::Depth, FilterTest::Range, "deep")},
       "Condition 2: \"deep\" is not a number"},
      {{Cond(F::Depth, FilterTest::Range, "", "")},
       "Condition 1: give a From or a To value for Depth"},
      {{Cond(F::Depth, FilterTest::Range, "20", "10")}, "Condition 1: From is greater than To"},
      {{Cond(F::TripDate, FilterTest::Range, "02-30-2024")},
       "Condition 1: \"02-30-2024\" is not a date (mm-dd-yyyy)"},
      {{Cond(F::TripDate, FilterTest::Range, "06-02-2024", "06-01-2024")},
       "Condition 1: the From date is after the To date"},
      {{Cond(F::TripDate, FilterTest::MonthIs, "13")},
       "Condition 1: \"13\" is not a month (1 to 12 or its name)"},
      {{Cond(F::Depth, FilterTest::Contains, "1")},
       "Condition 1: Depth cannot be tested with \"contains\""},
      {{Cond(F::Depth, FilterTest::Range, "inf")}, "Condition 1: \"inf\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    records::PreparedFilter filter;
    std::string message;
    EXPECT_FALSE(records::PrepareFilter(c.conditions, filter, message));
    EXPECT_EQ(message, c.message);
    // A refused list leaves nothing prepared, not even the good condition that came before the bad
    // one; an empty filter matches every trip, so callers have to look at the result before using
    // it.
    EXPECT_TRUE(filter.Conditions.empty());
  }
}

// Covers places close together, at both ends of the log, and one beyond it. Place 8 is the first
// past the end of eight trips: the call then reports failure, but place 3, asked for before it,
// has still been delivered.
TEST_F(FindTripsTest, ReadingAtPlacesGivesThoseTripsInOrder) {
  const std::vector<app::TripRecord> trips = Fixture();
  struct {
    const char* name;
    std::vector<std::uint32_t> places;
    bool ok;
  } cases[] = {
      {"near each other", {1, 2, 4}, true},
      {"far apart", {0, 7}, true},
      {"one", {6}, true},
      {"past the end", {3, 8}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> dates;
    // The callback gets runs of adjacent records and may be called several times, so the dates are
    // gathered across calls; how the places are split into runs does not matter to the test.
    bool ok = records::ReadTripBlocks(
        state.CurrentFile, &c.places, [&](const std::uint8_t* records, std::size_t count) {
          // The date is the first 10 bytes of a record, and records follow each other at
          // TRIP_RECORD_SIZE.
          for (std::size_t i = 0; i < count; ++i)
            dates.push_back(tui::GetText(records + i * app::TRIP_RECORD_SIZE, 10));
        });
    EXPECT_EQ(ok, c.ok);
    std::vector<std::string> expected;
    // Leaves out places past the end, so the same expectation serves the failing case too.
    for (std::uint32_t p : c.places)
      if (p < trips.size()) expected.push_back(trips[p].TripDate());
    EXPECT_EQ(dates, expected);
  }
}

// A log holding just the trips at `places`, for the reviews to be compared with.
std::string LogOf(const testing_support::TempDir& dir, const std::vector<std::uint32_t>& places) {
  // A directory of its own allows the file to be called LAKE.DBF as well; a different name could
  // show up in the reports and make equal reviews look different.
  std::filesystem::create_directories(dir.path() / "just");
  std::string path = (dir.path() / "just" / "LAKE.DBF").string();
  std::vector<app::TripRecord> all = Fixture(), some;
  for (std::uint32_t p : places) some.push_back(all[p]);
  testing_support::WriteLog(path, some);
  return path;
}

TEST_F(FindTripsTest, SummaryAndWhatWorkedOfTheTripsFound) {
  const std::vector<std::uint32_t> places = {0, 2, 7};  // Lake Fork in June
  // The place list is handed over by pointer; leaving it out, as for the log of just these trips
  // below, reviews the whole file.
  records::SummaryTotals t = records::ComputeSummary(state.CurrentFile, &places);
  // By hand: 5 + 7 + 4 fish; 10-4 + 2-8 + 5-5 = 18 lbs 1 oz.
  EXPECT_EQ(t.TripCount, 3);
  EXPECT_EQ(t.TotalFish, 16);
  // The ounces add up to 4 + 8 + 5 = 17, so one pound is carried: 17 lbs 17 oz becomes 18 lbs 1
  // oz.
  EXPECT_EQ(t.TotalCatchLbs, 18);
  EXPECT_EQ(t.TotalCatchOz, 1);
  EXPECT_FALSE(t.ReadError);

  records::WhatWorked w = records::ComputeWhatWorked(state.CurrentFile, {}, &places);
  EXPECT_EQ(w.Trips, 3);
  EXPECT_EQ(w.Fish, 16);
  // Guards the reference to the first table below, as the size check does for the first entry of
  // Top.
  ASSERT_FALSE(w.Tables.empty());
  const records::WorkedTable& lure = w.Tables[0];
  ASSERT_EQ(lure.Top.size(), 1u);  // "Spinner" and "spinner " are one lure
  EXPECT_EQ(lure.Top[0].Trips, 3);
  EXPECT_EQ(lure.Top[0].Fish, 16);

  const std::string just = LogOf(dir, places);
  records::WhatWorked alone = records::ComputeWhatWorked(just, {});
  // Compared as printed lines, which takes in every table that is printed and not just the lure
  // table checked above.
  EXPECT_EQ(records::WhatWorkedPrintLines(w, "LAKE.DBF"),
            records::WhatWorkedPrintLines(alone, "LAKE.DBF"));
}

TEST_F(FindTripsTest, PrintoutAndCsvOfTwoTripsFoundAreThoseOfALogOfJustThem) {
  const std::vector<std::uint32_t> places = {2, 6};
  const std::string just = LogOf(dir, places);
  print::PrintReport(just, print::ITEM_RECORDS);
  const std::string alone = virt::PrinterOutput();
  // Shows that the printout used as the yardstick really has both trips; two empty printouts would
  // also be equal.
  ASSERT_NE(alone.find("Rec:   2 of   2"), std::string::npos);
  // Starts with a clean printer so that the output read next is the second report alone. The log
  // in the subdirectory is not touched and is used again for the CSV.
  SetUp();
  // Places 2 and 6 must be numbered as records 1 and 2 of 2 here, not by their position in the
  // full log, or the text would differ.
  print::PrintFoundTrips(state.CurrentFile, places);
  EXPECT_EQ(virt::PrinterOutput(), alone);

  std::string csv, csvAlone;
  long trips = 0, tripsAlone = 0;
  ASSERT_TRUE(records::TripLogCsv(state.CurrentFile, csv, trips, &places));
  ASSERT_TRUE(records::TripLogCsv(just, csvAlone, tripsAlone));
  // The count covers the trips written, not the eight in the file.
  EXPECT_EQ(trips, 2);
  EXPECT_EQ(csv, csvAlone);
}

TEST(CountText, ThousandsAreSeparated) {
  // The values sit at the edges: 999 is the largest without a separator, and 1,000,000 needs two,
  // with the zeros of each group kept.
  EXPECT_EQ(records::CountText(0), "0");
  EXPECT_EQ(records::CountText(999), "999");
  EXPECT_EQ(records::CountText(4112), "4,112");
  EXPECT_EQ(records::CountText(1000000), "1,000,000");
}

}  // namespace
