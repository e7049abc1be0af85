// Fished days on the month calendar, driven through the virtual screen over
// a small fixture log: which days are marked, the month's trips and fish on
// the frame, Tab and clicks from day to day, Enter on a marked day opening
// its first trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/tempdir.h"
#include "astro/calendarscreen.h"
#include "records/tripdays.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

app::TripRecord Trip(const char* date, int fish) {
  return MakeTrip(
      {{TripField::TripDate, std::string(date)}, {TripField::FishCaught, double(fish)}});
}

// June 1990 starts on a Friday: its days stand at known places.
//   record 1: 06-02-1990, 3 fish      record 4: 06-21-1990, 1 fish
//   record 2: 06-21-1990, 5 fish      record 5: 07-04-1990, 7 fish
//   record 3: 05-31-1990, 2 fish      record 6: a date that is no date
const std::vector<app::TripRecord> LOG = {
    Trip("06-02-1990", 3), Trip("06-21-1990", 5), Trip("05-31-1990", 2),
    Trip("06-21-1990", 1), Trip("07-04-1990", 7), Trip("13-45-1990", 9),
};

class CalendarTripsTest : public testing_support::ScreenTest {
 protected:
  testing_support::TempDir dir;
  tui::HelpContext help;
  std::vector<long> opened;
  astro::CalendarTrips trips;
  std::string date;
  void SetUp() override {
    ScreenTest::SetUp();
    testing_support::WriteLog("LOG.DBF", LOG);
    help.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    app::SetHelpTopicLibrary(help);
    trips.Days = &records::LogTripDays((dir.path() / "LOG.DBF").string());
    trips.OpenTrip = [this](long record) { opened.push_back(record); };
  }
  void Run(const std::string& start) {
    date = start;
    try {
      astro::CalendarScreen(date, help, trips);
    } catch (const tui::screen::ScriptExhausted&) {
    }
  }
  // The days of the month shown with the fished mark after their number.
  std::vector<int> MarkedDays() {
    std::vector<int> days;
    for (int row = 5; row <= 14; ++row)
      for (int col = 23; col <= 58; ++col)
        if (virt::CharAt(row, col) == 0xFE) {
          std::string number = virt::RowText(row, col - 2, 2);
          days.push_back(std::stoi(number));
          const int attr = virt::AttrAt(row, col - 1);
          EXPECT_TRUE(attr == 0x1E || attr == tui::CalendarDayAttr(0x1F))
              << "yellow, or the chosen day's own colour: " << number;
        }
    return days;
  }
  // Screen position of a day's last digit.
  std::pair<int, int> DayAt(int day) {
    const std::string digits = day < 10 ? " " + std::to_string(day) : std::to_string(day);
    for (int row = 8; row <= 14; ++row)
      for (int col = 23; col <= 58; ++col)
        if (virt::RowText(row, col, 2) == digits && virt::CharAt(row, col - 1) == ' ')
          return {row, col + 1};
    return {0, 0};
  }
  bool Blinking(int day) {
    auto [row, col] = DayAt(day);
    return row != 0 && (virt::AttrAt(row, col) & 0x80) != 0;
  }
};

TEST_F(CalendarTripsTest, MarksTheDaysOfTheMonthWithTripsAndCountsThemOnTheFrame) {
  struct Case {
    std::function<void()> keys;
    std::vector<int> marked;
    const char* frame;
  } cases[] = {
      {[] {}, {2, 21}, "[ 3 trips, 9 fish ]"},
      {[] { virt::ExtKey(virt::LEFT); }, {31}, "[ 1 trip, 2 fish ]"},
      {[] { virt::ExtKey(virt::RIGHT); }, {4}, "[ 1 trip, 7 fish ]"},
      {[] { virt::ExtKey(virt::PGUP); }, {}, "[ no trips ]"},
  };
  for (const auto& c : cases) {
    testing_support::ScreenTest::SetUp();
    c.keys();
    Run("06-10-1990");
    EXPECT_EQ(MarkedDays(), c.marked) << c.frame;
    EXPECT_NE(virt::RowText(14).find(c.frame), std::string::npos) << virt::RowText(14);
  }
  EXPECT_NE(virt::ScreenDump().find("a day you fished"), std::string::npos) << "the legend";
}

TEST_F(CalendarTripsTest, TabGoesFromFishedDayToFishedDayAndEnterOpensItsFirstTrip) {
  virt::Key(virt::TAB);  // from the 10th: the 21st
  Run("06-10-1990");
  EXPECT_TRUE(Blinking(21));
  EXPECT_FALSE(Blinking(10));

  testing_support::ScreenTest::SetUp();
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);  // round the month: the 2nd
  virt::Key(virt::ENTER);
  Run("06-10-1990");
  EXPECT_EQ(opened, std::vector<long>{1});
  EXPECT_EQ(tui::StackDepth(), 2) << "back on the calendar";

  opened.clear();
  testing_support::ScreenTest::SetUp();
  virt::ExtKey(virt::SHIFT_TAB);  // back from the 10th: the 2nd; again: the 21st
  virt::ExtKey(virt::SHIFT_TAB);
  virt::Key(virt::ENTER);
  Run("06-10-1990");
  EXPECT_EQ(opened, std::vector<long>{2}) << "the 21st's first trip is record 2";
}

TEST_F(CalendarTripsTest, AClickChoosesADayAndEnterOnADayWithoutTripsLeaves) {
  Run("06-10-1990");
  auto [row, col] = DayAt(21);
  ASSERT_NE(row, 0);
  testing_support::ScreenTest::SetUp();
  virt::Click(row, col);
  virt::Key(virt::ENTER);
  Run("06-10-1990");
  EXPECT_EQ(opened, std::vector<long>{2});

  opened.clear();
  testing_support::ScreenTest::SetUp();
  virt::Key(virt::ENTER);  // the 10th: no trips
  date = "06-10-1990";
  astro::CalendarScreen(date, help, trips);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(CalendarTripsTest, WithoutALogNothingIsMarkedAndEnterLeaves) {
  trips = {};
  virt::Key(virt::TAB);
  Run("06-21-1990");
  EXPECT_TRUE(MarkedDays().empty());
  EXPECT_EQ(virt::ScreenDump().find("a day you fished"), std::string::npos);
  EXPECT_EQ(virt::RowText(14).find("trips"), std::string::npos);
  EXPECT_TRUE(Blinking(21)) << "Tab leaves the day as it was";
}

}  // namespace
