// The fished days of a log: one pass over its trips gives each date's first
// trip, trips and fish; the result is kept while the log stays the same and
// read again once it changes.
#include "records/tripdays.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/tempdir.h"
#include "support/triplog.h"

namespace {

using app::TripField;
using testing_support::MakeTrip;

app::TripRecord Trip(const char* date, int fish) {
  return MakeTrip(
      {{TripField::TripDate, std::string(date)}, {TripField::FishCaught, double(fish)}});
}

// Puts the log's modification time an hour back: a log not written for a
// while, whose identity the cache may trust.
void Settle(const std::string& path) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(TripDayOf, RealDatesOnly) {
  struct Case {
    const char* text;
    std::int32_t date;
  } cases[] = {
      {"06-21-1990", 19900621}, {"02-29-2024", 20240229}, {"02-29-1990", 0},
      {"13-01-1990", 0},        {"00-10-1990", 0},        {"          ", 0},
      {" 6-21-1990", 0},        {"06/21/1990", 0},        {"06-21-1582", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(records::TripDayOf(c.text), c.date) << c.text;
  EXPECT_EQ(records::TripDayOf(std::string_view("\0\0\0\0\0\0\0\0\0\0", 10)), 0);
}

TEST(LogTripDays, EachDateOnceWithItsFirstTripTripsAndFish) {
  testing_support::TempDir dir;
  testing_support::WriteLog("LOG.DBF", {Trip("06-21-1990", 5), Trip("06-02-1990", 3),
                                        Trip("99-99-9999", 1), Trip("06-21-1990", 2)});
  const app::TripDays& days = records::LogTripDays((dir.path() / "LOG.DBF").string());
  EXPECT_TRUE(days.Readable);
  ASSERT_EQ(days.Days.size(), 2u);
  EXPECT_EQ(days.Days[0].Date, 19900602);
  EXPECT_EQ(days.Days[0].FirstRecord, 2);
  EXPECT_EQ(days.Days[0].Trips, 1);
  EXPECT_EQ(days.Days[0].Fish, 3);
  EXPECT_EQ(days.Days[1].Date, 19900621);
  EXPECT_EQ(days.Days[1].FirstRecord, 1);
  EXPECT_EQ(days.Days[1].Trips, 2);
  EXPECT_EQ(days.Days[1].Fish, 7);
}

TEST(LogTripDays, KeptWhileTheLogIsTheSameAndReadAgainWhenItChanges) {
  testing_support::TempDir dir;
  const std::string log = (dir.path() / "LOG.DBF").string();
  testing_support::WriteLog(log, {Trip("06-21-1990", 5)});
  Settle(log);
  const long before = records::TripDaysPasses();
  EXPECT_EQ(records::LogTripDays(log).Days.size(), 1u);
  EXPECT_EQ(records::LogTripDays(log).Days.size(), 1u);
  EXPECT_EQ(records::TripDaysPasses(), before + 1) << "the second call is the kept result";

  {
    std::ofstream out(log, std::ios::binary | std::ios::app);
    app::TripRecord t = Trip("07-04-1990", 1);
    out.write(reinterpret_cast<const char*>(t.Bytes.data()), std::streamsize(t.Bytes.size()));
  }
  EXPECT_EQ(records::LogTripDays(log).Days.size(), 2u) << "a trip added";
  // Just written: the file system's clock may not tell the next change from
  // this one, so the result is not kept.
  EXPECT_EQ(records::LogTripDays(log).Days.size(), 2u);
  EXPECT_EQ(records::TripDaysPasses(), before + 3);

  // The same length and an edited date, settled again: still seen.
  testing_support::WriteLog(log, {Trip("06-22-1990", 5), Trip("07-04-1990", 1)});
  Settle(log);
  EXPECT_EQ(records::LogTripDays(log).Days[0].Date, 19900622);
  const std::string other = (dir.path() / "OTHER.DBF").string();
  testing_support::WriteLog(other, {Trip("01-01-2000", 1)});
  EXPECT_EQ(records::LogTripDays(other).Days[0].Date, 20000101) << "another log";
}

TEST(LogTripDays, AMissingLogHasNoDaysAndOneThatCannotBeReadSaysSo) {
  testing_support::TempDir dir;
  const app::TripDays& missing = records::LogTripDays((dir.path() / "NEW.DBF").string());
  EXPECT_TRUE(missing.Readable);
  EXPECT_TRUE(missing.Days.empty());
  std::filesystem::create_directory(dir.path() / "ODD.DBF");
  EXPECT_FALSE(records::LogTripDays((dir.path() / "ODD.DBF").string()).Readable);
}

}  // namespace
