#include "app/triprecord.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>

#include "app/dialogs.h"
#include "tempdir.h"
#include "tui/tui_file.h"

using app::TripField;
using app::TripRecord;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A known trip written byte by byte at the offsets of the layout, without
// going through the accessors.
std::vector<unsigned char> KnownTripBytes() {
  std::vector<unsigned char> b(770, 0);
  auto text = [&](int off, const char* s) { std::memcpy(b.data() + off, s, std::strlen(s)); };
  text(0, "06-15-2024");
  text(10, "Lake Fork");  // rest of Location left as zero bytes
  b[172] = 0x44;
  b[173] = 0x00;  // WaterTemp 68
  b[174] = 0x00;
  b[175] = 0x00;
  b[176] = 0xE0;
  b[177] = 0x40;  // WaterPh 7.0f
  b[202] = 0x00;
  b[203] = 0x00;
  b[204] = 0xF0;
  b[205] = 0x41;  // Barometer 30.0f
  b[280] = 0xE7;
  b[281] = 0x03;  // FishCaught 999
  b[286] = 0x0F;
  b[287] = 0x00;  // LargestWeightOz 15
  b[288 + 6] = 0x36;
  b[288 + 7] = 0x40;  // LargestSize 22.0
  b[312] = 0xFE;
  b[313] = 0xFF;  // PenaltyPoints -2
  text(314, "Topwater early");
  std::memset(b.data() + 314 + 14, ' ', 456 - 14);
  return b;
}

}  // namespace

TEST(TripRecordLayout, FieldsAreContiguousAndFill770Bytes) {
  int offset = 0;
  for (const auto& f : app::TRIP_FIELDS) {
    EXPECT_EQ(f.Offset, offset) << f.Name;
    offset += f.Width;
  }
  EXPECT_EQ(offset, app::TRIP_RECORD_SIZE);
  EXPECT_EQ(app::FieldInfo(TripField::Comments).Offset, 314);
}

TEST(TripRecordLayout, KnownRecordDecodesAndReEncodesToTheSameBytes) {
  auto bytes = KnownTripBytes();
  TripRecord rec;
  std::memcpy(rec.data(), bytes.data(), bytes.size());

  EXPECT_EQ(rec.TripDate(), "06-15-2024");
  EXPECT_EQ(rec.Location(), "Lake Fork" + std::string(38, ' '));  // zero bytes read as blanks
  EXPECT_EQ(rec.Trimmed(TripField::Location), "Lake Fork");
  EXPECT_EQ(rec.Trimmed(TripField::Species), "");
  EXPECT_EQ(rec.WaterTemp(), 68);
  EXPECT_FLOAT_EQ(rec.WaterPh(), 7.0f);
  EXPECT_FLOAT_EQ(rec.Barometer(), 30.0f);
  EXPECT_EQ(rec.FishCaught(), 999);
  EXPECT_EQ(rec.Int(TripField::LargestWeightOz), 15);
  EXPECT_DOUBLE_EQ(rec.LargestSize(), 22.0);
  EXPECT_EQ(rec.Int(TripField::PenaltyPoints), -2);
  EXPECT_EQ(rec.Trimmed(TripField::Comments), "Topwater early");

  // Writing the same values through the setters gives the same bytes.
  TripRecord built;
  built.SetTripDate("06-15-2024");
  std::memcpy(built.data() + 10, "Lake Fork", 9);
  built.SetInt(TripField::WaterTemp, 68);
  built.SetSingle(TripField::WaterPh, 7.0f);
  built.SetSingle(TripField::Barometer, 30.0f);
  built.SetInt(TripField::FishCaught, 999);
  built.SetInt(TripField::LargestWeightOz, 15);
  built.SetDouble(TripField::LargestSize, 22.0);
  built.SetInt(TripField::PenaltyPoints, -2);
  built.SetComments("Topwater early");
  EXPECT_EQ(std::vector<unsigned char>(built.Bytes.begin(), built.Bytes.end()), bytes);
}

TEST(TripRecordLayout, TextIsPaddedAndCutToItsField) {
  TripRecord rec;
  rec.SetText(TripField::Species, std::string(25, 'B'));
  EXPECT_EQ(rec.Text(TripField::Species), std::string(20, 'B'));
  EXPECT_EQ(rec.Bytes[280], 0);  // FishCaught after it untouched
  rec.SetText(TripField::Species, "Bass");
  EXPECT_EQ(rec.Text(TripField::Species), "Bass" + std::string(16, ' '));
}

TEST(TripRecordLayout, NewRecordIsZeroesWithBlankCommentsAndTodaysDate) {
  TripRecord rec = app::NewTripRecord("12-20-2026");
  EXPECT_EQ(rec.TripDate(), "12-20-2026");
  EXPECT_EQ(rec.Comments(), std::string(456, ' '));
  for (int i = 10; i < 314; ++i) ASSERT_EQ(rec.Bytes[std::size_t(i)], 0) << "offset " << i;
}

TEST(TripFile, PartialRecordAtTheEndIsNotCounted) {
  TempDir tmp;
  auto bytes = KnownTripBytes();
  bytes.resize(1539, 0x5A);  // one record and 769 bytes of a second
  WriteBytes("ONE.DBF", bytes);

  EXPECT_EQ(app::TripRecordCount("ONE.DBF"), 1);
  EXPECT_EQ(app::TripRecordCount("MISSING.DBF"), 0);
  app::TripFile f;
  ASSERT_TRUE(f.OpenReadOnly("ONE.DBF"));
  EXPECT_EQ(f.Count(), 1);
  TripRecord rec;
  ASSERT_TRUE(f.Read(1, rec));
  EXPECT_EQ(rec.FishCaught(), 999);
  EXPECT_FALSE(f.Read(2, rec));
  EXPECT_FALSE(f.Read(0, rec));
}

TEST(TripFile, AppendsAtCountPlusOneAndCreatesWhenAsked) {
  TempDir tmp;
  app::TripFile f;
  EXPECT_FALSE(f.Open("NEW.DBF"));
  ASSERT_TRUE(f.Open("NEW.DBF", /*create=*/true));
  EXPECT_EQ(f.Count(), 0);
  TripRecord a = app::NewTripRecord("01-02-2025"), b = app::NewTripRecord("03-04-2025");
  EXPECT_FALSE(f.Write(2, a));  // no holes
  ASSERT_TRUE(f.Write(1, a));
  ASSERT_TRUE(f.Write(2, b));
  ASSERT_TRUE(f.Write(1, b));
  EXPECT_EQ(f.Count(), 2);
  f.Close();
  auto bytes = ReadBytes("NEW.DBF");
  ASSERT_EQ(bytes.size(), 1540u);
  EXPECT_EQ(std::string(bytes.begin() + 770, bytes.begin() + 780), "03-04-2025");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "03-04-2025");
}

// A disk that fills up in the middle of a record: the file size limit makes
// the write stop part-way, as a full disk does.
TEST(TripFile, AnAppendCutShortLeavesOnlyTheRecordsThatWereThere) {
  TempDir tmp;
  app::TripFile f;
  ASSERT_TRUE(f.Open("FULL.DBF", /*create=*/true));
  TripRecord a = app::NewTripRecord("01-02-2025");
  ASSERT_TRUE(f.Write(1, a));

  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 770 + 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = f.Write(2, a) && f.Flush();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(std::filesystem::file_size("FULL.DBF"), 770u);
  EXPECT_EQ(f.Count(), 1);
  // With room again, the same trip goes in as record 2.
  ASSERT_TRUE(f.Write(2, a));
  EXPECT_EQ(std::filesystem::file_size("FULL.DBF"), 1540u);
}

namespace {

// Appends `count` trips whose comments name the writer and the trip.
void AppendTrips(const std::string& path, char writer, int count) {
  app::TripFile file;
  if (!file.Open(path, true)) std::_Exit(2);
  for (int i = 0; i < count; ++i) {
    TripRecord rec;
    rec.SetComments(std::string(1, writer) + std::to_string(i));
    long number = 0;
    auto result = file.Append(rec, number);
    // On a loaded machine the other writer's sync may outlast the wait: try
    // again, as a user would; what counts here is that no trip is lost.
    while (result == app::TripFile::AppendResult::Busy) result = file.Append(rec, number);
    if (result != app::TripFile::AppendResult::Ok) std::_Exit(3);
  }
}

}  // namespace

TEST(TripFile, TwoCopiesAppendingAtOnceLoseNoTrip) {
  TempDir tmp;
  constexpr int EACH = 200;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AppendTrips("LOG.DBF", 'B', EACH);
    std::_Exit(0);
  }
  AppendTrips("LOG.DBF", 'A', EACH);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  app::TripFile file;
  ASSERT_TRUE(file.OpenReadOnly("LOG.DBF"));
  ASSERT_EQ(file.Count(), 2 * EACH);
  EXPECT_EQ(file.ExtraBytes(), 0);
  std::set<std::string> seen;
  for (long n = 1; n <= file.Count(); ++n) {
    TripRecord rec;
    ASSERT_TRUE(file.Read(n, rec));
    seen.insert(rec.Trimmed(TripField::Comments));
  }
  EXPECT_EQ(seen.size(), std::size_t(2 * EACH)) << "every trip once";
}

TEST(TripFile, AnAppendWaitsOutAnotherCopysSortAndGoesIntoTheNewLog) {
  TempDir tmp;
  WriteBytes("LOG.DBF", std::vector<unsigned char>(770, 'O'));
  app::TripFile file;
  ASSERT_TRUE(file.Open("LOG.DBF"));
  {
    // Another copy holds the log while it sorts: the append is refused.
    tui::FileLock sorting;
    std::string error;
    ASSERT_TRUE(tui::LockFile("LOG.DBF", sorting));
    long number = 0;
    EXPECT_EQ(file.Append(TripRecord{}, number), app::TripFile::AppendResult::Busy);
    // ...and replaces it with the sorted file, which holds two trips.
    ASSERT_TRUE(tui::ReplaceFile("LOG.DBF", std::string(2 * 770, 'S'), &sorting));
  }
  long number = 0;
  EXPECT_EQ(file.Append(TripRecord{}, number), app::TripFile::AppendResult::Ok);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(ReadBytes("LOG.DBF").size(), 3u * 770);
}

// The log removed or moved away from outside while the form is open: the
// trip goes into a log made again at the name, never into the removed file
// or the one that now has another name.
TEST(TripFile, AnAppendAfterTheLogWasRemovedOrMovedMakesItAgainAtItsName) {
  for (bool moved : {false, true}) {
    TempDir tmp;
    WriteBytes("LOG.DBF", std::vector<unsigned char>(2 * 770, 'O'));
    app::TripFile file;
    ASSERT_TRUE(file.Open("LOG.DBF"));
    if (moved)
      std::filesystem::rename("LOG.DBF", "LOG.BAK");
    else
      std::filesystem::remove("LOG.DBF");
    long number = 0;
    EXPECT_EQ(file.Append(TripRecord{}, number), app::TripFile::AppendResult::Recreated);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(ReadBytes("LOG.DBF").size(), 770u);
    if (moved) {
      EXPECT_EQ(ReadBytes("LOG.BAK").size(), 2u * 770) << "the moved log is untouched";
    }
    // The next trip follows it in the new log.
    EXPECT_EQ(file.Append(TripRecord{}, number), app::TripFile::AppendResult::Ok);
    EXPECT_EQ(number, 2);
  }
}

TEST(TripFile, ExtraBytesAreKeptBesideTheLogBeforeAnAppendCoversThem) {
  TempDir tmp;
  std::vector<unsigned char> bytes(770 + 5, 'R');
  std::copy_n("tail!", 5, bytes.begin() + 770);
  WriteBytes("LOG.DBF", bytes);
  WriteBytes("LOG.DBF.extra", {'x'});  // taken: the next name is used
  app::TripFile file;
  ASSERT_TRUE(file.Open("LOG.DBF"));
  EXPECT_EQ(file.ExtraBytes(), 5);
  std::string kept, error;
  ASSERT_TRUE(file.KeepExtraBytes(kept));
  EXPECT_EQ(kept, "LOG.DBF.extra2");
  auto keptBytes = ReadBytes(kept);
  EXPECT_EQ(std::string(keptBytes.begin(), keptBytes.end()), "tail!");
  long number = 0;
  ASSERT_EQ(file.Append(TripRecord{}, number), app::TripFile::AppendResult::Ok);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(ReadBytes("LOG.DBF").size(), 2u * 770);
}
