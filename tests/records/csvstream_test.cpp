// The export as a stream over a log of many blocks: the very bytes the rows
// have always had (a digest of the output of a fixed set of trips, taken when
// the rows were made one string at a time), the trips of a Find in their
// order, and a log that ends early.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/tempdir.h"
#include "records/csvcommands.h"
#include "support/triplog.h"
#include "tui/tui_file.h"

namespace {
using app::FieldType;
using app::TripRecord;

// Texts with every kind of byte a cell treats apart: separators, quotes,
// line ends, formula starts, blanks, zero bytes, code page 437 letters and
// control characters.
const char ALPHABET[] = "aZ09 .,\"'\r\n\t=+-@ \x82\xA4\xF8\xFF\x01\x1B\x7F\xB3  Lake  ";

// Only the generator's raw numbers are used (its distributions differ
// between libraries), so the trips are the same everywhere.
struct Trips {
  std::mt19937_64 rng{20270102};
  std::uint64_t Next(std::uint64_t n) { return rng() % n; }

  void Text(TripRecord& r, const app::TripFieldInfo& f) {
    std::uint8_t* p = r.data() + f.Offset;
    std::size_t width = std::size_t(f.Width), length = Next(width + 1);
    if (Next(4) == 0) length = Next(4);  // short ones: empty, one blank, ...
    for (std::size_t i = 0; i < width; ++i)
      p[i] = i < length ? std::uint8_t(ALPHABET[Next(sizeof ALPHABET)])
                        : (Next(8) == 0 ? 0 : ' ');  // padding of either kind
  }

  template <typename T>
  void Number(TripRecord& r, const app::TripFieldInfo& f) {
    T v{};
    switch (Next(8)) {
      case 0:
        v = T(std::int64_t(Next(200001)) - 100000) / T(100);
        break;
      case 1:
        v = T(-0.0);
        break;
      case 2: {
        std::uint64_t bits = rng();  // anything: NaN, infinities, denormals
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
      case 3:
        v = T(1e30) * T(std::int64_t(Next(3)) - 1);
        break;
      case 4:
        v = T(std::int64_t(Next(1000))) / T(7);
        break;
      default:
        break;  // nothing given: zero
    }
    std::memcpy(r.data() + f.Offset, &v, sizeof v);
  }

  TripRecord Make() {
    TripRecord r;
    if (Next(8) == 0) {  // bytes of anything, as a damaged log holds
      for (auto& b : r.Bytes) b = std::uint8_t(rng());
      return r;
    }
    for (const app::TripFieldInfo& f : app::TRIP_FIELDS) {
      switch (f.Type) {
        case FieldType::Text:
          Text(r, f);
          break;
        case FieldType::Int16: {
          std::int16_t v = Next(2) ? std::int16_t(rng()) : std::int16_t(Next(20));
          std::memcpy(r.data() + f.Offset, &v, sizeof v);
          break;
        }
        case FieldType::Single:
          Number<float>(r, f);
          break;
        case FieldType::Double:
          Number<double>(r, f);
          break;
      }
    }
    return r;
  }
};

std::uint64_t Digest(const std::string& bytes) {  // FNV-1a
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string FileText(const char* path) {
  std::string bytes;
  EXPECT_TRUE(tui::ReadWhole(path, std::size_t(1) << 30, bytes));
  return bytes;
}

// Writes the CSV of LOG.DBF to OUT.CSV the way the command does.
tui::FileStatus Export(long& trips, const std::vector<std::uint32_t>* places, bool& read) {
  return tui::ReplaceFileWith("OUT.CSV", [&](int fd) {
    return records::WriteTripLogCsv("LOG.DBF", fd, trips, places, read);
  });
}

constexpr std::size_t TRIPS = 20000;  // many blocks of the reader and the writer

class CsvStream : public testing::Test {
 protected:
  void SetUp() override {
    Trips gen;
    for (std::size_t i = 0; i < TRIPS; ++i) log.push_back(gen.Make());
    testing_support::WriteLog("LOG.DBF", log);
  }
  testing_support::TempDir dir;
  std::vector<TripRecord> log;
};

TEST_F(CsvStream, AWholeLogGoesOutByteForByteAsItAlwaysHas) {
  cpu_set_t every;
  ASSERT_EQ(sched_getaffinity(0, sizeof every, &every), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &every)) {
      CPU_SET(cpu, &one);
      break;
    }
  // The rows made on threads beside the writer, and with one processor by
  // the writer alone.
  for (const cpu_set_t* cpus : {&every, &one}) {
    SCOPED_TRACE(CPU_COUNT(cpus) == 1 ? "one processor" : "every processor");
    ASSERT_EQ(sched_setaffinity(0, sizeof *cpus, cpus), 0);
    long trips = 0;
    bool read = false;
    tui::FileStatus written = Export(trips, nullptr, read);
    sched_setaffinity(0, sizeof every, &every);
    ASSERT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_EQ(trips, long(TRIPS));
    const std::string csv = FileText("OUT.CSV");
    EXPECT_EQ(csv.size(), 13689747u);
    EXPECT_EQ(Digest(csv), 0xe755700e5281cea4ull);
    std::string whole;
    ASSERT_TRUE(records::TripLogCsv("LOG.DBF", whole, trips));
    EXPECT_TRUE(whole == csv) << "the string form and the stream differ";
  }
}

TEST_F(CsvStream, FoundTripsGoOutInTheirOrder) {
  std::vector<std::uint32_t> places = {0};
  for (std::uint32_t p = 5; p < 3000; p += 7) places.push_back(p);  // apart
  for (std::uint32_t p = 3000; p < 9000; ++p) places.push_back(p);  // side by side
  places.push_back(std::uint32_t(TRIPS - 1));
  long trips = 0;
  bool read = false;
  ASSERT_TRUE(Export(trips, &places, read));
  EXPECT_EQ(trips, long(places.size()));
  std::string expected = records::TripCsvHeader();
  for (std::uint32_t p : places) expected += records::TripCsvRow(log[p]);
  EXPECT_TRUE(FileText("OUT.CSV") == expected);
}

TEST_F(CsvStream, ALogThatEndsBeforeItsTripsWritesNothing) {
  testing_support::WriteText("OUT.CSV", "keep me");
  std::vector<std::uint32_t> places = {1, 2, std::uint32_t(TRIPS)};  // past the end
  long trips = 0;
  bool read = true;
  EXPECT_FALSE(Export(trips, &places, read));
  EXPECT_FALSE(read);
  EXPECT_EQ(FileText("OUT.CSV"), "keep me");
}

// Trips as the trip form takes them (texts of any printable character,
// blank padded; dates and numbers within the form's ranges): exported on all
// threads and imported into an empty log, every byte comes back.
TEST(CsvStreamRoundTrip, ALogOfManyPiecesComesBackByteForByte) {
  testing_support::TempDir dir;
  std::mt19937_64 rng{1990};
  const std::string printable = " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~";
  auto text = [&](std::size_t most) {
    std::string t(rng() % (most + 1), ' ');
    for (char& c : t) c = printable[rng() % printable.size()];
    return t;
  };
  std::vector<TripRecord> log(30000);
  for (TripRecord& t : log) {
    char date[16];
    std::snprintf(date, sizeof date, "%02u-%02u-%04u", unsigned(1 + rng() % 12),
                  unsigned(1 + rng() % 28), unsigned(1980 + rng() % 45));
    t = app::NewTripRecord(date);
    for (app::TripField f :
         {app::TripField::Location, app::TripField::TournamentName, app::TripField::FishingPartners,
          app::TripField::BestLure, app::TripField::Species, app::TripField::Comments})
      t.SetText(f, text(std::size_t(app::FieldInfo(f).Width)));
    t.SetInt(app::TripField::FishCaught, std::int16_t(rng() % 100));
    t.SetSingle(app::TripField::WaterPh, float(rng() % 140) / 10.0f);
    t.SetDouble(app::TripField::LargestSize, double(rng() % 3000) / 7.0);
  }
  testing_support::WriteLog("FROM.DBF", log);
  long trips = 0;
  bool read = false;
  ASSERT_TRUE(tui::ReplaceFileWith("OUT.CSV", [&](int fd) {
    return records::WriteTripLogCsv("FROM.DBF", fd, trips, nullptr, read);
  }));
  records::ImportScan scan = records::ScanCsvForImport("OUT.CSV", "INTO.DBF", nullptr);
  ASSERT_EQ(scan.Plan.TripCount, long(log.size()))
      << (scan.Plan.Refused.empty() ? scan.ReadError : scan.Plan.Refused[0].Reason);
  std::string error, kept;
  ASSERT_EQ(records::AppendScannedTrips("INTO.DBF", scan, error, kept),
            records::AppendTripsResult::Ok)
      << error;
  EXPECT_TRUE(testing_support::ReadBytes("INTO.DBF") == testing_support::ReadBytes("FROM.DBF"));
}

// Every text of box drawing, three bytes a character in UTF-8: pieces of
// megabytes, of which the stream keeps fewer in flight.
TEST(CsvStreamWide, TheWidestRowsGoOutWholeAndInOrder) {
  testing_support::TempDir dir;
  std::vector<TripRecord> log(12000);
  for (std::size_t i = 0; i < log.size(); ++i) {
    for (const app::TripFieldInfo& f : app::TRIP_FIELDS)
      if (f.Type == FieldType::Text)
        std::memset(log[i].data() + f.Offset, 0xB3 + int(i % 3), std::size_t(f.Width));
    log[i].SetInt(app::TripField::FishCaught, std::int16_t(i));  // each row its own
  }
  testing_support::WriteLog("LOG.DBF", log);
  long trips = 0;
  bool read = false;
  ASSERT_TRUE(Export(trips, nullptr, read));
  EXPECT_EQ(trips, long(log.size()));
  std::string whole;
  ASSERT_TRUE(records::TripLogCsv("LOG.DBF", whole, trips));
  const std::string csv = FileText("OUT.CSV");
  EXPECT_GT(csv.size(), log.size() * 2000);
  EXPECT_TRUE(whole == csv) << "the string form and the stream differ";
}

}  // namespace
