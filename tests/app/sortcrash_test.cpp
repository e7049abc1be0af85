// Killing the program while it sorts or deletes: a child process runs the
// rewrite of a log over and over and is killed with SIGKILL at a random
// moment; the log must then hold the old records or the new ones, all of
// them. CREELBOX_CRASH_ROUNDS sets the number of kills (a few by default),
// CREELBOX_CRASH_TRIPS the size of the sorted log (10,000 by default; run by
// hand at 1,000,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/sortfile.h"
#include "app/triprecord.h"
#include "tempdir.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int SIZE = app::TRIP_RECORD_SIZE;

int Rounds() {
  const char* s = std::getenv("CREELBOX_CRASH_ROUNDS");
  return s && *s ? std::max(1, std::atoi(s)) : 6;
}

int SortTrips() {
  const char* s = std::getenv("CREELBOX_CRASH_TRIPS");
  return s && *s ? std::max(2, std::atoi(s)) : 10000;
}

// n trips with n different dates, in no order.
Bytes Log(int n, unsigned seed) {
  std::vector<int> days(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) days[std::size_t(i)] = i;
  std::mt19937 rng(seed);
  std::shuffle(days.begin(), days.end(), rng);
  Bytes out;
  for (int d : days) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", d % 336 / 28 + 1, d % 28 + 1,
                  1900 + d / 336);
    app::TripRecord r = app::NewTripRecord(date);
    r.SetInt(app::TripField::FishCaught, std::int16_t(d % 10));
    r.SetText(app::TripField::Location, "Trip " + std::to_string(d));
    out.insert(out.end(), r.Bytes.begin(), r.Bytes.end());
  }
  return out;
}

std::vector<Bytes> Records(const Bytes& log) {
  std::vector<Bytes> out;
  for (std::size_t i = 0; i + SIZE <= log.size(); i += SIZE)
    out.emplace_back(log.begin() + long(i), log.begin() + long(i + SIZE));
  return out;
}

std::string YearFirst(const Bytes& rec) {
  std::string d(rec.begin(), rec.begin() + 10);
  return d.substr(6) + d.substr(0, 6);
}

bool SortedByDate(const std::vector<Bytes>& recs, bool descending) {
  for (std::size_t i = 1; i < recs.size(); ++i) {
    bool inOrder = descending ? YearFirst(recs[i - 1]) > YearFirst(recs[i])
                              : YearFirst(recs[i - 1]) < YearFirst(recs[i]);
    if (!inOrder) return false;
  }
  return true;
}

// Runs `work` over and over in a child process and kills it at a random
// moment within `window`. Returns, once the child is gone, how many times
// the work was done whole (the child says so through a pipe after each).
template <class Work>
int KillDuring(Work work, std::chrono::microseconds window, std::mt19937& rng) {
  int done[2];
  if (pipe(done) != 0) return -1;
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(done[0]);
    for (int i = 0; i < 100000; ++i) {
      if (!work(i)) break;
      if (write(done[1], "x", 1) != 1) break;
    }
    _exit(0);
  }
  close(done[1]);
  std::this_thread::sleep_for(
      std::chrono::microseconds(rng() % std::uint64_t(std::max<long>(1, window.count()))));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  int count = 0;
  char buf[256];
  for (ssize_t r; (r = read(done[0], buf, sizeof buf)) > 0;) count += int(r);
  close(done[0]);
  return count;
}

constexpr int KEY_DATE_OFFSET = 0, KEY_DATE_LENGTH = 10;

}  // namespace

TEST(SortCrash, AKillDuringASortOfTenThousandTripsLeavesTheOldOrTheSortedLog) {
  TempDir tmp;
  std::string path = (tmp.path() / "BIG.DBF").string();
  Bytes original = Log(SortTrips(), 7);
  auto want = Records(original);
  std::sort(want.begin(), want.end());
  auto sortOnce = [&](int i) {
    std::string error;
    return app::RewriteTripLog(path, KEY_DATE_OFFSET, KEY_DATE_LENGTH, app::KIND_TEXT,
                               i % 2 ? 2 : 1, 0, error) == app::SortOutcome::Sorted;
  };
  // One sort's time, to spread the kills over a few sorts.
  WriteBytes(path, original);
  auto start = std::chrono::steady_clock::now();
  sortOnce(0);
  auto one = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 rng(std::random_device{}());
  int seenOld = 0, seenSorted = 0;
  for (int round = 0; round < Rounds(); ++round) {
    WriteBytes(path, original);
    int done = KillDuring(sortOnce, one * 3, rng);
    ASSERT_GE(done, 0);
    Bytes now = ReadBytes(path);
    ASSERT_EQ(now.size(), original.size()) << "round " << round;
    auto recs = Records(now);
    // After d whole sorts the log holds the d-th sort's order, or the next
    // one's when the kill came after its rename.
    bool old = now == original;
    bool ascending = SortedByDate(recs, false), descending = SortedByDate(recs, true);
    if (done == 0)
      ASSERT_TRUE(old || ascending) << "round " << round << ": not the old log, nor sorted";
    else
      ASSERT_TRUE(ascending || descending) << "round " << round << " after " << done << " sorts";
    std::sort(recs.begin(), recs.end());
    ASSERT_TRUE(recs == want) << "round " << round << ": records lost or changed";
    (old ? seenOld : seenSorted)++;
  }
  std::printf("kills: %d left the old log, %d a sorted one (one sort: %ld us)\n", seenOld,
              seenSorted, long(one.count()));
}

TEST(SortCrash, AKillDuringDeletesLeavesAWholeLogWithEachTripOnce) {
  TempDir tmp;
  std::string path = (tmp.path() / "DEL.DBF").string();
  // A log sorted by date, as every delete leaves it.
  Bytes original = Log(1000, 11);
  {
    WriteBytes(path, original);
    std::string error;
    ASSERT_EQ(
        app::RewriteTripLog(path, KEY_DATE_OFFSET, KEY_DATE_LENGTH, app::KIND_TEXT, 1, 0, error),
        app::SortOutcome::Sorted);
    original = ReadBytes(path);
  }
  auto all = Records(original);
  std::set<Bytes> known(all.begin(), all.end());
  auto deleteOne = [&](int i) {
    long n = app::TripRecordCount(path);
    if (n <= 1) return false;
    std::string error;
    return app::RewriteTripLog(path, KEY_DATE_OFFSET, KEY_DATE_LENGTH, app::KIND_TEXT, 1,
                               1 + (i * 7919) % n, error) == app::SortOutcome::Sorted;
  };
  WriteBytes(path, original);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) deleteOne(i);
  auto one = std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now() - start) /
             5;

  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < Rounds(); ++round) {
    WriteBytes(path, original);
    int done = KillDuring(deleteOne, one * 20, rng);
    ASSERT_GE(done, 0);
    Bytes now = ReadBytes(path);
    ASSERT_EQ(now.size() % SIZE, 0u) << "round " << round << ": a part record";
    auto recs = Records(now);
    // Each whole delete took one record; the one under way took none or one.
    long count = long(recs.size());
    ASSERT_TRUE(count == 1000 - done || count == 1000 - done - 1)
        << "round " << round << ": " << count << " records after " << done << " deletes";
    ASSERT_TRUE(SortedByDate(recs, false)) << "round " << round << ": out of order";
    std::set<Bytes> seen;
    for (const auto& r : recs) {
      ASSERT_TRUE(known.count(r)) << "round " << round << ": a record that was never in the log";
      ASSERT_TRUE(seen.insert(r).second) << "round " << round << ": a record twice";
    }
  }
}

TEST(SortCrash, TwoCopiesDeletingAtOnceLoseNoDelete) {
  // Each copy takes the lock for its delete; one that finds the log busy
  // tries again. A copy that locked a log the other had just replaced would
  // write its delete over the other's, and a delete would come back.
  TempDir tmp;
  std::string path = (tmp.path() / "BOTH.DBF").string();
  WriteBytes(path, Log(400, 3));
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      for (int i = 0; i < 60;) {
        long n = app::TripRecordCount(path);
        std::string error;
        auto outcome = app::RewriteTripLog(path, KEY_DATE_OFFSET, KEY_DATE_LENGTH, app::KIND_TEXT,
                                           1, 1 + (i * 31) % std::max(1L, n), error);
        if (outcome == app::SortOutcome::Busy) continue;
        if (outcome == app::SortOutcome::Sorted && write(done[1], "x", 1) != 1) _exit(1);
        ++i;
      }
      _exit(0);
    }
  }
  close(done[1]);
  for (pid_t child : children) waitpid(child, nullptr, 0);
  int deletes = 0;
  char buf[256];
  for (ssize_t r; (r = read(done[0], buf, sizeof buf)) > 0;) deletes += int(r);
  close(done[0]);
  auto recs = Records(ReadBytes(path));
  EXPECT_EQ(long(recs.size()), 400 - deletes) << deletes << " deletes";
  std::set<Bytes> distinct(recs.begin(), recs.end());
  EXPECT_EQ(distinct.size(), recs.size()) << "a record twice";
}
