/*
 * Checks the record sort and the rewrite of a trip log against std::stable_sort under a comparison
 * written separately here. SortRecords is run in memory over random trips and over hard input
 * orders, and its result goes to ExpectSortedLike. RewriteTripLog is run on a log in a temporary
 * directory: a test writes the log, sorts it through the fixture's Sort and reads the file back.
 * The failure tests hold a lock, or take away the directory's write permission, file size or
 * memory, and then require the old log to be still there. Key offsets, lengths and kinds come
 * mostly from the program's own table file, which Tables loads.
 */
#include "app/sortfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "app/tables.h"
#include "app/triprecord.h"
#include "support/readonly.h"
#include "tempdir.h"
#include "tui/tui_bytes.h"
#include "tui/tui_file.h"

using app::TripField;
using app::TripRecord;
using testing_support::MakeDirectoryReadOnly;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int SIZE = app::TRIP_RECORD_SIZE;

// A table file that cannot be read is recorded as a test failure, but the state is returned all
// the same, so the failures that follow in the same test may only be its echo.
app::AppState Tables() {
  app::AppState state;
  std::string error;
  EXPECT_TRUE(app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error))
      << error;
  return state;
}

// Random trips whose fields repeat often enough to give equal keys.
TripRecord RandomTrip(std::mt19937& rng) {
  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  TripRecord r;
  char date[40];  // room for three of any int, so the compiler sees no cut
  // Days stop at 28 so that each date exists in whichever month is drawn; the years run from 1995
  // to 2024.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", 1 + pick(12), 1 + pick(28), 1995 + pick(30));
  r.SetTripDate(date);
  const char* words[] = {"Lake Fork", "Toledo Bend", "Sam Rayburn", "", "lake fork", "Élan"};
  for (TripField f : {TripField::Location, TripField::TournamentName, TripField::FishingPartners,
                      TripField::WaterConditions, TripField::WeatherConditions, TripField::BestLure,
                      TripField::BestColor, TripField::Species})
    r.SetText(f, words[pick(6)]);
  // The index is cast to a TripField, so the enum must number the fields in the order of
  // TRIP_FIELDS. Text fields are passed over here because those that matter were filled above.
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    auto f = TripField(i);
    switch (app::TRIP_FIELDS[i].Type) {
      case app::FieldType::Int16:
        // One time in three the value lies in -300 to 299, which needs both bytes; otherwise it
        // lies in -2 to 9, which gives many equal keys and some negative ones.
        r.SetInt(f, std::int16_t(pick(3) == 0 ? pick(600) - 300 : pick(12) - 2));
        break;
      case app::FieldType::Single:
        // Quarters from -9.75 to 40.0, which a float holds exactly. A zero comes out as -0.25 +
        // 0.25, which is plus zero, so no two equal keys differ in their bytes.
        r.SetSingle(f, float(pick(200) - 40) / 4.0f + 0.25f);
        break;
      case app::FieldType::Double:
        r.SetDouble(f, double(pick(100) - 20) / 8.0 + 0.125);
        break;
      case app::FieldType::Text:
        break;
    }
  }
  return r;
}

// The order the key stands for, computed independently of the sort.
int ReferenceCompare(const std::uint8_t* a, const std::uint8_t* b, int length, int kind) {
  // Gives -1, 0 or 1. Only < is used, so a NaN would count as equal to anything; the values built
  // here hold none.
  auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (kind) {
    case app::KIND_TEXT:
      for (int i = 0; i < length; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
      return 0;
    case app::KIND_INT16:
      return three(tui::GetInt16LE(a), tui::GetInt16LE(b));
    case app::KIND_SINGLE:
      return three(tui::GetSingleLE(a), tui::GetSingleLE(b));
    case app::KIND_DOUBLE:
      return three(tui::GetDoubleLE(a), tui::GetDoubleLE(b));
    default:
      // An unsigned number is stored low byte first, so the comparison starts at the last byte.
      // With 256 stored as 00 01 and 3 as 03 00, the byte at index 1 decides, and 3 comes first.
      for (int i = length - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
      return 0;
  }
}

// Copies each record out, so the pieces can be sorted while the source stays as it was. The caller
// must make sure that n * size bytes are there.
std::vector<Bytes> Split(const std::uint8_t* p, int n, int size) {
  std::vector<Bytes> out;
  for (int i = 0; i < n; ++i) out.emplace_back(p + i * size, p + (i + 1) * size);
  return out;
}

Bytes Join(const std::vector<TripRecord>& recs) {
  Bytes out;
  for (const auto& r : recs) out.insert(out.end(), r.Bytes.begin(), r.Bytes.end());
  return out;
}

// Checks that `sorted` holds the records of `original` in the key's order.
void ExpectSortedLike(const Bytes& original, const Bytes& sorted, int size, int offset, int length,
                      int kind, const std::string& what) {
  // Both logs are cut into the number of whole records in `original`, so `sorted` must be at least
  // as long.
  int n = int(original.size()) / size;
  auto want = Split(original.data(), n, size);
  std::stable_sort(want.begin(), want.end(), [&](const Bytes& a, const Bytes& b) {
    return ReferenceCompare(a.data() + offset, b.data() + offset, length, kind) < 0;
  });
  auto got = Split(sorted.data(), n, size);
  // The keys are compared first because a mismatch here names the first wrong record; the
  // comparison of whole records below can only say that something differs. A failed ASSERT leaves
  // this function, not the test that called it.
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(ReferenceCompare(got[std::size_t(i)].data() + offset,
                               want[std::size_t(i)].data() + offset, length, kind),
              0)
        << what << ": key of record " << i + 1;
  }
  // Equal keys keep their order: the very records of a stable sort.
  EXPECT_TRUE(want == got) << what << ": records out of their first order, lost or changed";
}

// A record with its date year first, as the sort compares it.
Bytes YearFirst(Bytes r) {
  // The date is copied first because both moves write over bytes of the old one. "12-31-2023"
  // becomes "202312-31-": the year lands in bytes 0 to 3, month and day in bytes 4 to 9.
  Bytes d(r.begin(), r.begin() + 10);
  std::copy(d.begin() + 6, d.end(), r.begin());
  std::copy(d.begin(), d.begin() + 6, r.begin() + 4);
  return r;
}

}  // namespace

TEST(SortRecords, MatchesStableSortForEveryKeyOfTheTable) {
  app::AppState state = Tables();
  std::mt19937 rng(1505);
  for (int n : {0, 1, 2, 3, 10, 11, 12, 57, 500, 3000}) {
    std::vector<TripRecord> trips;
    for (int i = 0; i < n; ++i) trips.push_back(RandomTrip(rng));
    Bytes original = Join(trips);
    // Keys are numbered from 1, so entry 0 of the table is not used.
    for (int key = 1; key <= 25; ++key) {
      const app::SortKey& k = state.SortKeyTable[std::size_t(key)];
      int kind = app::TripKeyKind(k.Offset, k.Length, k.Kind);
      Bytes sorted = original;
      // The records go in as they are stored, so a key over the date is compared month first here,
      // by the sort and the reference alike. Only the rewrite of a log puts the year in front.
      app::SortRecords(sorted.data(), n, SIZE, k.Offset, k.Length, kind);
      ExpectSortedLike(original, sorted, SIZE, k.Offset, k.Length, kind,
                       "key " + std::to_string(key) + ", " + std::to_string(n) + " records");
    }
  }
}

TEST(SortRecords, OrdersOfInputAndRecordSizesThatStrainAQuicksort) {
  // Sorted, reversed, all equal, two values, organ pipe; small odd-sized
  // records such as the telephone directory's.
  constexpr int size = 7, n = 4000;
  struct Case {
    const char* name;
    int (*value)(int i);
  } cases[] = {
      {"sorted", [](int i) { return i; }},
      {"reversed", [](int i) { return n - i; }},
      {"all equal", [](int) { return 42; }},
      {"two values", [](int i) { return i % 2; }},
      {"organ pipe", [](int i) { return i < n / 2 ? i : n - i; }},
      {"ten values", [](int i) { return (i * 7919) % 10; }},
  };
  for (const auto& c : cases) {
    for (int kind : {app::KIND_TEXT, app::KIND_UNSIGNED, app::KIND_INT16}) {
      Bytes recs(std::size_t(n) * size);
      for (int i = 0; i < n; ++i) {
        int v = c.value(i);
        // This byte tells records with equal keys apart, so that a change in their order shows. It
        // repeats after 256 records.
        recs[std::size_t(i) * size] = std::uint8_t(i);  // not part of the key
        // The two key bytes are laid out so that each kind sees the value v. For 300 (0x012C) a
        // text key holds 01 2C, as it is compared from its first byte, and a number holds 2C 01.
        recs[std::size_t(i) * size + 3] = std::uint8_t(kind == app::KIND_TEXT ? v >> 8 : v);
        recs[std::size_t(i) * size + 4] = std::uint8_t(kind == app::KIND_TEXT ? v : v >> 8);
      }
      Bytes sorted = recs;
      app::SortRecords(sorted.data(), n, size, 3, 2, kind);
      ExpectSortedLike(recs, sorted, size, 3, 2, kind,
                       std::string(c.name) + " kind " + std::to_string(kind));
    }
  }
}

TEST(SortRecords, SignedKindsPutNegativeValuesFirstAndUnsignedKeepsByteOrder) {
  struct Case {
    int kind;
    std::vector<double> values, want;
  } cases[] = {
      {app::KIND_INT16, {3, -5, 0, 120, -300, 1}, {-300, -5, 0, 1, 3, 120}},
      {app::KIND_SINGLE, {29.92f, -0.5f, 0, -40.25f, 7.5f}, {-40.25f, -0.5f, 0, 7.5f, 29.92f}},
      {app::KIND_DOUBLE, {21.5, -1.5, 0.25, -100}, {-100, -1.5, 0.25, 21.5}},
      // As the table's kind 1 says: unsigned, so -5 (0xFFFB) comes after 3.
      {app::KIND_UNSIGNED, {3, -5, 255, 256, 9, 10}, {3, 9, 10, 255, 256, -5}},
  };
  for (const auto& c : cases) {
    int width = c.kind == app::KIND_DOUBLE ? 8 : (c.kind == app::KIND_SINGLE ? 4 : 2);
    int n = int(c.values.size());
    Bytes recs(std::size_t(n * width));
    auto put = [&](std::uint8_t* p, double v) {
      if (width == 8)
        tui::PutDoubleLE(p, v);
      else if (width == 4)
        tui::PutSingleLE(p, float(v));
      else
        tui::PutInt16LE(p, std::int16_t(v));
    };
    // Two-byte values are read back signed under both kinds, so the -5 stored as 0xFFFB is again
    // -5, and the list for the unsigned kind can name it so.
    auto get = [&](const std::uint8_t* p) -> double {
      if (width == 8) return tui::GetDoubleLE(p);
      if (width == 4) return tui::GetSingleLE(p);
      return tui::GetInt16LE(p);
    };
    for (int i = 0; i < n; ++i) put(recs.data() + i * width, c.values[std::size_t(i)]);
    // The record is nothing but its key: offset 0, and the same width for record and key.
    app::SortRecords(recs.data(), n, width, 0, width, c.kind);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(float(get(recs.data() + i * width)), float(c.want[std::size_t(i)]))
          << "kind " << c.kind << " place " << i;
  }
}

TEST(SortRecords, TripKeyKindFollowsTheFieldUnderANumericKey) {
  EXPECT_EQ(app::TripKeyKind(200, 2, 1), app::KIND_INT16);   // air temperature
  EXPECT_EQ(app::TripKeyKind(202, 4, 1), app::KIND_SINGLE);  // barometer
  EXPECT_EQ(app::TripKeyKind(288, 8, 1), app::KIND_DOUBLE);  // largest size
  EXPECT_EQ(app::TripKeyKind(0, 10, 0), app::KIND_TEXT);
  // Bytes 200 and 201 are the air temperature and 202 to 205 the barometer, so this key takes the
  // last byte of one and the first of the other, and neither field's type fits it.
  EXPECT_EQ(app::TripKeyKind(201, 2, 1), 1) << "a key across two fields stays unsigned";
  EXPECT_EQ(app::TripKeyKind(172, 2, 0), app::KIND_TEXT) << "kind 0 stays bytes";
}

// ---- the rewrite of a trip log ----

namespace {

// The date is text in the form MM-DD-YYYY; fields that are not set here keep what NewTripRecord
// gives them.
TripRecord Trip(const std::string& date, int fish, int airTemp = 0, const std::string& place = "") {
  TripRecord r = app::NewTripRecord(date);
  r.SetInt(TripField::FishCaught, std::int16_t(fish));
  r.SetInt(TripField::AirTemp, std::int16_t(airTemp));
  r.SetText(TripField::Location, place);
  return r;
}

// The division drops a part record at the end, so a log of two trips and 100 more bytes gives two.
// Tests that care about such bytes look at ReadBytes.
std::vector<TripRecord> ReadLog(const std::string& path) {
  Bytes b = ReadBytes(path);
  std::vector<TripRecord> out(b.size() / SIZE);
  for (std::size_t i = 0; i < out.size(); ++i)
    std::copy(b.begin() + long(i * SIZE), b.begin() + long((i + 1) * SIZE), out[i].Bytes.begin());
  return out;
}

std::vector<std::string> Dates(const std::vector<TripRecord>& recs) {
  std::vector<std::string> out;
  for (const auto& r : recs) out.push_back(r.TripDate());
  return out;
}

// GoogleTest builds a new fixture for each test, so each starts with its own directory, tables and
// error text.
class RewriteTripLog : public ::testing::Test {
 protected:
  // Must stay above `path`, whose initial value is made from it: members are initialized in the
  // order of their declaration.
  TempDir tmp;
  app::AppState state = Tables();
  std::string path = (tmp.path() / "LAKE.DBF").string();
  std::string error;

  // Order 1 sorts ascending and 2 descending. A `remove` of 0 keeps every trip, a positive one is
  // the trip's number counted from 1, and -1 takes out the last trip. The reason for a failure is
  // left in `error`.
  app::SortOutcome Sort(int key, int order, long remove = 0) {
    const app::SortKey& k = state.SortKeyTable[std::size_t(key)];
    return app::RewriteTripLog(path, k.Offset, k.Length,
                               app::TripKeyKind(k.Offset, k.Length, k.Kind), order, remove, error);
  }

  // The trips in the order of a stable sort on table key `key` (year first
  // under the date), descending on the key alone for order 2.
  std::vector<Bytes> StableSorted(const std::vector<TripRecord>& log, int key, int order) {
    const app::SortKey& k = state.SortKeyTable[std::size_t(key)];
    int kind = app::TripKeyKind(k.Offset, k.Length, k.Kind);
    std::vector<Bytes> want;
    for (const auto& r : log) want.emplace_back(r.Bytes.begin(), r.Bytes.end());
    std::stable_sort(want.begin(), want.end(), [&](const Bytes& a, const Bytes& b) {
      // Only copies get the year in front, so `want` keeps the dates as they are in the file. The
      // key's offset applies to the rearranged record, where month and day begin at byte 4.
      Bytes ya = YearFirst(a), yb = YearFirst(b);
      int c = ReferenceCompare(ya.data() + k.Offset, yb.data() + k.Offset, k.Length, kind);
      // Descending turns the comparison round, not the finished list. Equal keys give false either
      // way and stay in log order; reversing an ascending list would reverse them too.
      return order == 2 ? c > 0 : c < 0;
    });
    return want;
  }
};

}  // namespace

TEST_F(RewriteTripLog, DatesSortByYearFirstAndComeBackAsTheyWere) {
  // As stored, "01-01-2024" is the smallest text; with the year in front it is the largest. The
  // first sort therefore tells the two orders apart.
  WriteBytes(path, Join({Trip("01-01-2024", 1), Trip("12-31-2023", 2), Trip("06-15-2023", 3)}));
  ASSERT_EQ(Sort(1, 1), app::SortOutcome::Sorted) << error;
  EXPECT_EQ(Dates(ReadLog(path)),
            (std::vector<std::string>{"06-15-2023", "12-31-2023", "01-01-2024"}));
  ASSERT_EQ(Sort(1, 2), app::SortOutcome::Sorted) << error;
  EXPECT_EQ(Dates(ReadLog(path)),
            (std::vector<std::string>{"01-01-2024", "12-31-2023", "06-15-2023"}))
      << "descending writes the largest key first";
  ASSERT_EQ(Sort(25, 1), app::SortOutcome::Sorted) << error;
  EXPECT_EQ(Dates(ReadLog(path)),
            (std::vector<std::string>{"01-01-2024", "06-15-2023", "12-31-2023"}))
      << "key 25 orders by month and day";
}

TEST_F(RewriteTripLog, NumericKeysOrderAsNumbers) {
  // Stored low byte first, 256 is 00 01 and 9 is 09 00, so a comparison from the first byte would
  // put 256 in front of 9.
  WriteBytes(path, Join({Trip("01-01-2024", 256, 3), Trip("01-02-2024", 10, -5),
                         Trip("01-03-2024", 255, 40), Trip("01-04-2024", 9, -12)}));
  ASSERT_EQ(Sort(15, 1), app::SortOutcome::Sorted) << error;
  std::vector<int> fish;
  for (const auto& r : ReadLog(path)) fish.push_back(r.FishCaught());
  EXPECT_EQ(fish, (std::vector<int>{9, 10, 255, 256}));
  // As unsigned numbers -12 and -5 are 0xFFF4 and 0xFFFB and would come after 40.
  ASSERT_EQ(Sort(8, 1), app::SortOutcome::Sorted) << error;
  std::vector<int> air;
  for (const auto& r : ReadLog(path)) air.push_back(r.AirTemp());
  EXPECT_EQ(air, (std::vector<int>{-12, -5, 3, 40})) << "below freezing comes first";
}

TEST_F(RewriteTripLog, ShrinkModeRemovesARecordAndSortsTheRestByDate) {
  TripRecord a = Trip("03-01-2024", 1, 0, "A"), b = Trip("02-01-2024", 2, 0, "B"),
             c = Trip("01-01-2024", 3, 0, "C"), d = Trip("04-01-2024", 4, 0, "D");
  struct Case {
    std::vector<TripRecord> log;
    long remove;
    std::vector<std::string> want;
  } cases[] = {
      {{a, b, c}, 2, {"01-01-2024", "03-01-2024"}},  // record 3 takes record 2's place
      {{a, b, c, d}, 2, {"01-01-2024", "03-01-2024", "04-01-2024"}},
      {{a, b, c}, 3, {"03-01-2024", "02-01-2024"}},  // the last record goes
      {{a, b, c}, -1, {"03-01-2024", "02-01-2024"}},
      {{a}, 1, {}},  // the only record: an empty log
  };
  // In the second case D moves into the place of B, leaving A, D, C, which sort to January, March
  // and April.
  for (const auto& c : cases) {
    WriteBytes(path, Join(c.log));
    // The cases that remove 3 or -1 sort descending, so their lists begin with the latest date.
    ASSERT_EQ(Sort(1, c.remove == 3 || c.remove == -1 ? 2 : 1, c.remove), app::SortOutcome::Sorted)
        << error;
    EXPECT_EQ(Dates(ReadLog(path)), c.want) << "removing " << c.remove;
    // ReadLog leaves out a part record, so the exact length is checked as well; for the only trip
    // removed it must be 0.
    EXPECT_EQ(ReadBytes(path).size(), c.want.size() * SIZE);
  }
  WriteBytes(path, Join({a}));
  EXPECT_EQ(Sort(1, 1, 2), app::SortOutcome::Failed) << "a record that is not there";
  EXPECT_EQ(ReadBytes(path), Join({a}));
}

TEST_F(RewriteTripLog, APartialRecordAtTheEndIsKept) {
  Bytes log = Join({Trip("02-01-2024", 1), Trip("01-01-2024", 2)});
  // Shorter than a record, so these bytes are no trip: they must neither be sorted nor be cut off,
  // but follow the last whole record.
  Bytes tail(100, 'x');
  log.insert(log.end(), tail.begin(), tail.end());
  WriteBytes(path, log);
  ASSERT_EQ(Sort(1, 1), app::SortOutcome::Sorted) << error;
  Bytes after = ReadBytes(path);
  ASSERT_EQ(after.size(), log.size());
  EXPECT_EQ(Bytes(after.end() - 100, after.end()), tail);
  EXPECT_EQ(Dates(ReadLog(path))[0], "01-01-2024");
}

TEST_F(RewriteTripLog, ALockedLogIsBusyAndUnchanged) {
  Bytes log = Join({Trip("02-01-2024", 1), Trip("01-01-2024", 2)});
  WriteBytes(path, log);
  // This lock is held by the same process that then tries to sort, so it must count against a
  // second attempt from within the process as well.
  tui::FileLock other;
  ASSERT_TRUE(tui::LockFile(path, other));
  EXPECT_EQ(Sort(1, 1), app::SortOutcome::Busy);
  EXPECT_EQ(error, std::string(app::FILE_IN_USE_MESSAGE));
  EXPECT_EQ(ReadBytes(path), log);
  // The holder of the lock itself may rewrite.
  const app::SortKey& k = state.SortKeyTable[1];
  // Handing over the lock already held lets the rewrite go on where a call without it was told
  // Busy just before.
  EXPECT_EQ(app::RewriteTripLog(path, k.Offset, k.Length, 0, 1, 0, error, &other),
            app::SortOutcome::Sorted);
  EXPECT_EQ(Dates(ReadLog(path))[0], "01-01-2024");
}

TEST_F(RewriteTripLog, AReadOnlyDirectoryLeavesTheOldLogByteForByte) {
  std::string dir = (tmp.path() / "logs").string();
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  path = dir + "/LAKE.DBF";
  Bytes log = Join({Trip("02-01-2024", 1), Trip("01-01-2024", 2), Trip("03-01-2024", 3)});
  WriteBytes(path, log);
  // Only the directory is closed to writing, not the log. A rewrite that wrote into the log in
  // place would still succeed and show up below.
  if (!MakeDirectoryReadOnly(dir, true)) GTEST_SKIP() << "cannot make a directory read-only here";
  app::SortOutcome outcome = Sort(1, 1);
  // Writing is allowed again before anything is checked, as the last sort of this test needs it.
  MakeDirectoryReadOnly(dir, false);
  EXPECT_EQ(outcome, app::SortOutcome::Failed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(path), log);
  EXPECT_EQ(Sort(1, 1, 2), app::SortOutcome::Sorted) << "and works again once it may: " << error;
}

TEST_F(RewriteTripLog, AFullDiskPartWayThroughLeavesTheOldLogByteForByte) {
  // A file size limit stops the new file's write part way, as a full disk
  // would (the signal it sends is ignored, as a write error remains): in the
  // one block of a small log, and in the fourth of many written while the
  // others are gathered.
  struct Case {
    int trips;
    rlim_t limit;
  } cases[] = {{40, 10000}, {3 * 4096 + 1234, 3 * 4096 * SIZE + 10000}};
  for (const Case& c : cases) {
    std::vector<TripRecord> trips;
    // The years run from 2030 down to 1991 and then start again, so the log is out of order and a
    // sort that got through would change it. With 13,522 trips many dates are equal.
    for (int i = 0; i < c.trips; ++i)
      trips.push_back(Trip("01-01-" + std::to_string(2030 - i % 40), i));
    Bytes log = Join(trips);
    // Written before the limit is set, since the limit holds for every file this process writes.
    WriteBytes(path, log);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ would end the process by default. Ignored, it leaves the write to fail with an error
    // the rewrite can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = c.limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    app::SortOutcome outcome = Sort(1, 1);
    // The limit goes back before the signal's handler, so there is no moment with a small limit
    // and the deadly default. Both are restored before the checks, which may write output of their
    // own.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, app::SortOutcome::Failed) << c.trips << " trips";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), log);
    // The test's directory held nothing but the log, so a second file could only be a leftover of
    // the rewrite.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp.path())) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1) << "the part-written new file is gone";
  }
}

TEST_F(RewriteTripLog, EveryKeyBothWaysKeepsTheOrderOfEqualKeys) {
  // Random trips with many equal keys, long text keys that differ only after
  // their 12th byte, and a delete: the log must come out as a stable sort of
  // its trips on the key (year first under the date), descending on the key
  // alone, equal keys always in their order in the log.
  std::mt19937 rng(2801);
  std::vector<TripRecord> trips;
  for (int i = 0; i < 700; ++i) {
    TripRecord r = RandomTrip(rng);
    if (i % 3 == 0)
      r.SetText(TripField::TournamentName, "Spring Bass Open " + std::to_string(rng() % 3));
    r.SetText(TripField::Comments, std::to_string(i));  // tells the trips apart
    trips.push_back(r);
  }
  for (int key = 1; key <= 25; ++key) {
    for (int order : {1, 2}) {
      for (long remove : {0L, 17L}) {
        std::vector<TripRecord> log = trips;
        WriteBytes(path, Join(log));
        ASSERT_EQ(Sort(key, order, remove), app::SortOutcome::Sorted) << error;
        if (remove > 0) {
          // Does to the expected log what the rewrite does: the last trip takes the place of the
          // removed one. This has to come before the sort, because the place in the log decides
          // the order of equal keys.
          log[std::size_t(remove - 1)] = log.back();
          log.pop_back();
        }
        std::vector<Bytes> want = StableSorted(log, key, order);
        Bytes got = ReadBytes(path);
        // An ASSERT, because Split below reads want.size() records from `got` and would run past
        // the end of a shorter file.
        ASSERT_EQ(got.size(), want.size() * SIZE);
        EXPECT_TRUE(Split(got.data(), int(want.size()), SIZE) == want)
            << "key " << key << " order " << order << " removing " << remove;
      }
    }
  }
}

TEST_F(RewriteTripLog, ALogOfManyBlocksSortsAsOneAndKeepsItsPartialRecord) {
  // More trips than one block of the rewrite (4,096), so that the log is
  // read, sorted and written in parts at the same time, the last block only
  // part full, and the bytes of a part record after them.
  std::mt19937 rng(2802);
  std::vector<TripRecord> trips;
  // That is 13,522 trips: three full blocks and 1,234 trips in the fourth.
  for (int i = 0; i < 3 * 4096 + 1234; ++i) {
    TripRecord r = RandomTrip(rng);
    r.SetText(TripField::Comments, std::to_string(i));
    trips.push_back(r);
  }
  const Bytes tail(300, 'x');
  for (int key : {1, 3, 15}) {
    for (int order : {1, 2}) {
      // Trip 5,000 lies in the second block and the last trip, which takes its place, in the
      // fourth, so the delete reaches across blocks.
      for (long remove : {0L, 5000L}) {
        std::vector<TripRecord> log = trips;
        Bytes bytes = Join(log);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        WriteBytes(path, bytes);
        ASSERT_EQ(Sort(key, order, remove), app::SortOutcome::Sorted) << error;
        if (remove > 0) {
          log[std::size_t(remove - 1)] = log.back();
          log.pop_back();
        }
        std::vector<Bytes> want = StableSorted(log, key, order);
        Bytes got = ReadBytes(path);
        ASSERT_EQ(got.size(), want.size() * SIZE + tail.size());
        EXPECT_TRUE(Split(got.data(), int(want.size()), SIZE) == want)
            << "key " << key << " order " << order << " removing " << remove;
        EXPECT_EQ(Bytes(got.end() - long(tail.size()), got.end()), tail);
      }
    }
  }
}

TEST_F(RewriteTripLog, NotEnoughMemoryIsAFailureThatChangesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  // GCC announces the sanitizer by a macro and Clang through __has_feature. That call sits in an
  // #if of its own, because a compiler without __has_feature could not parse it.
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
#endif
  // A sparse log of 100 million trips (77 GB that take no disk) needs 1.6 GB
  // of sort images; a child limited to 1 GB of address space must get the
  // failure, not an abort.
  constexpr off_t TRIPS = 100'000'000;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Sets the length without writing data; the trips read as zero bytes. A file system that cannot
  // hold a file of this length ends the test as skipped.
  if (ftruncate(fd, TRIPS * SIZE) != 0) {
    close(fd);
    GTEST_SKIP() << "no sparse file of 77 GB here";
  }
  close(fd);
  for (int key : {1, 3}) {
    // The limit is set in a child because it cannot be taken back: the hard limit is lowered too,
    // and the parent still has to run other tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit as{1L << 30, 1L << 30};
      setrlimit(RLIMIT_AS, &as);
      app::SortOutcome outcome = Sort(key, 1);
      // The child reports by its exit status, as a failed check in it would not reach the parent.
      // _exit keeps it from running the remaining tests or the fixture's cleanup, which belong to
      // the parent.
      _exit(outcome == app::SortOutcome::Failed && error == "not enough memory" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An uncaught bad_alloc would abort the child; it would then end by a signal, and WIFEXITED
    // would be false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "key " << key << ": status " << status;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, TRIPS * SIZE);
  }
  unlink(path.c_str());
}
