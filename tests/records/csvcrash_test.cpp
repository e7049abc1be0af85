// Killing the program while it imports a CSV: a child process adds the same
// CSV's trips to a log over and over and is killed with SIGKILL at a random
// moment; the log must then hold its own trips and a whole number of imports,
// each whole, never a part of one. CREELBOX_CRASH_ROUNDS sets the number of
// kills, CREELBOX_CRASH_TRIPS the size of the CSV (2,000 trips by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/tempdir.h"
#include "records/csvcommands.h"
#include "records/tripcsv.h"
#include "support/triplog.h"

namespace {

using app::TripField;
using Bytes = std::vector<unsigned char>;

int FromEnv(const char* name, int otherwise) {
  const char* s = std::getenv(name);
  return s && *s ? std::max(1, std::atoi(s)) : otherwise;
}

TEST(ImportCrash, AKillDuringAnImportLeavesTheLogWithWholeImportsOnly) {
  testing_support::TempDir dir;
  const int trips = FromEnv("CREELBOX_CRASH_TRIPS", 2000);
  std::vector<app::TripRecord> own = {testing_support::MakeTrip(
      {{TripField::TripDate, std::string("01-01-1990")}, {TripField::FishCaught, 1.0}})};
  std::string csv = records::TripCsvHeader();
  for (int i = 0; i < trips; ++i)
    csv += records::TripCsvRow(
        testing_support::MakeTrip({{TripField::TripDate, std::string("06-21-1990")},
                                   {TripField::Location, "Spot " + std::to_string(i)},
                                   {TripField::FishCaught, double(i % 50)}}));
  testing_support::WriteText("IN.CSV", csv);
  testing_support::WriteLog("WANT.DBF", own);
  const Bytes first = testing_support::ReadBytes("WANT.DBF");
  {
    std::string error, kept;
    records::ImportScan scan = records::ScanCsvForImport("IN.CSV", "WANT.DBF", nullptr);
    ASSERT_EQ(records::AppendScannedTrips("WANT.DBF", scan, error, kept),
              records::AppendTripsResult::Ok)
        << error;
  }
  const Bytes once = testing_support::ReadBytes("WANT.DBF");
  const Bytes added(once.begin() + long(first.size()), once.end());
  ASSERT_EQ(added.size(), std::size_t(trips) * app::TRIP_RECORD_SIZE);

  auto importOnce = [] {
    std::string error, kept;
    records::ImportScan scan = records::ScanCsvForImport("IN.CSV", "LOG.DBF", nullptr);
    return records::AppendScannedTrips("LOG.DBF", scan, error, kept) ==
           records::AppendTripsResult::Ok;
  };
  testing_support::WriteLog("LOG.DBF", own);
  auto start = std::chrono::steady_clock::now();
  importOnce();
  auto one = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < FromEnv("CREELBOX_CRASH_ROUNDS", 6); ++round) {
    testing_support::WriteLog("LOG.DBF", own);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < 1000 && importOnce(); ++i) {
      }
      _exit(0);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(rng() % std::uint64_t(std::max<long>(1, one.count() * 3))));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    Bytes now = testing_support::ReadBytes("LOG.DBF");
    ASSERT_GE(now.size(), first.size()) << "round " << round;
    ASSERT_TRUE(std::equal(first.begin(), first.end(), now.begin())) << "round " << round;
    ASSERT_EQ((now.size() - first.size()) % added.size(), 0u)
        << "round " << round << ": part of an import";
    for (std::size_t at = first.size(); at < now.size(); at += added.size())
      ASSERT_TRUE(std::equal(added.begin(), added.end(), now.begin() + long(at)))
          << "round " << round << ": an import changed";
  }
}

}  // namespace
