#include "records/dataentry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/triprecord.h"
#include "support/screen_test.h"
#include "tui/file_seam.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace fs = std::filesystem;
namespace virt = tui::virt;
using app::TripField;
using app::TripRecord;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty vector, so tests
// assert the size before they index into the result.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening without the append flag empties an existing file first, so the log holds just these
// bytes afterwards.
void WriteAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool OnScreen(const std::string& text) {
  return virt::ScreenDump().find(text) != std::string::npos;
}

// Queues one field's text and the Enter that moves on to the next field. Nothing reaches the form
// until it runs.
void Field(const std::string& text) {
  virt::Text(text);
  virt::Key(virt::ENTER);
}

class DataEntryTest : public testing_support::ScreenTest {
 protected:
  // Runs before each test and gives it an empty directory, with a log path that does not exist
  // yet. The fixed date makes the date field predictable. Tests that need a second run call the
  // base class's SetUp instead, because this one would delete the log they are still checking.
  void SetUp() override {
    ScreenTest::SetUp();
    // The process number and test name keep tests running at the same time out of each other's
    // directories.
    dir_ =
        fs::temp_directory_path() / ("creelbox-entry-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a directory of the same name, and an old LAKE.DBF in it
    // would change the record numbers.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    state_.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state_.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state_.TodayDate = "06-15-2024";
    state_.CurrentFile = (dir_ / "LAKE.DBF").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns when the form is left, so the script must contain the keys that leave it, such as Esc.
  // Otherwise ScriptExhausted reaches the test and fails it.
  void Run() { records::DataEntryForm(state_); }
  // Runs the command until the script is used up, leaving its screen showing.
  void RunUntilIdle() {
    EXPECT_THROW(records::DataEntryForm(state_), tui::screen::ScriptExhausted);
  }
  fs::path LogPath() const { return state_.CurrentFile; }

  fs::path dir_;
  app::AppState state_;
};

// The keys of one whole trip, from the date (kept as given) to the last field.
void TypeWholeTrip() {
  virt::Key(virt::ENTER);  // today's date stays
  for (const char* value : {"Lake Fork, north arm",
                            "Spring Bass Open",
                            "Bob and Ann",
                            "68",
                            "7.2",
                            "Stained",
                            "75",
                            "29.92",
                            "Overcast",
                            "Spinnerbait",
                            "Chartreuse",
                            "12",
                            "Largemouth",
                            "8",
                            "6",
                            "4",
                            "20",
                            "21.5",
                            "15",
                            "12",
                            "10",
                            "1",
                            "0",
                            "5",
                            "1",
                            "-8"})
    Field(value);
  virt::Text("-2");  // the last field, stored by PgDn itself
  virt::ExtKey(virt::PGDN);
}

// The text must not be longer than the width: the subtraction is unsigned and would wrap round to
// a huge count.
std::string Padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

template <class T>
void ExpectAt(const std::vector<std::uint8_t>& rec, int offset, T value, const char* name) {
  // Copying avoids an unaligned read, since a field may start anywhere: the float WaterPh is at
  // 174, which is not a multiple of 4.
  T got;
  std::memcpy(&got, rec.data() + offset, sizeof got);  // the host is little-endian, as the file
  EXPECT_EQ(got, value) << name << " at " << offset;
}

// Compares just as many bytes as the text has, so the caller passes padded text when the blanks up
// to the field's full width matter too.
void ExpectText(const std::vector<std::uint8_t>& rec, int offset, const std::string& text,
                const char* name) {
  EXPECT_EQ(std::string(rec.begin() + offset, rec.begin() + offset + int(text.size())), text)
      << name << " at " << offset;
}

// Every field of the scripted trip at its offset in the record.
void ExpectWholeTrip(const std::vector<std::uint8_t>& r) {
  // The checks below read up to byte 769, so a wrong size must end this function before them.
  ASSERT_EQ(r.size(), 770u);
  ExpectText(r, 0, "06-15-2024", "TripDate");
  // Each width leads to the next offset: 10 + 47 = 57 for the tournament, 57 + 58 = 115 for the
  // partners.
  ExpectText(r, 10, Padded("Lake Fork, north arm", 47), "Location");
  ExpectText(r, 57, Padded("Spring Bass Open", 58), "TournamentName");
  ExpectText(r, 115, Padded("Bob and Ann", 57), "FishingPartners");
  ExpectAt<std::int16_t>(r, 172, 68, "WaterTemp");
  ExpectAt<float>(r, 174, 7.2f, "WaterPh");
  ExpectText(r, 178, Padded("Stained", 22), "WaterConditions");
  ExpectAt<std::int16_t>(r, 200, 75, "AirTemp");
  ExpectAt<float>(r, 202, 29.92f, "Barometer");
  ExpectText(r, 206, Padded("Overcast", 16), "WeatherConditions");
  ExpectText(r, 222, Padded("Spinnerbait", 18), "BestLure");
  ExpectText(r, 240, Padded("Chartreuse", 18), "BestColor");
  ExpectAt<std::int16_t>(r, 258, 12, "Depth");
  ExpectText(r, 260, Padded("Largemouth", 20), "Species");
  ExpectAt<std::int16_t>(r, 280, 8, "FishCaught");
  ExpectAt<std::int16_t>(r, 282, 6, "NumberReleased");
  ExpectAt<std::int16_t>(r, 284, 5, "LargestWeightLbs");  // 4 lbs 20 oz
  // The 20 ounces typed are 16 + 4, so one pound is carried and 4 ounces remain.
  ExpectAt<std::int16_t>(r, 286, 4, "LargestWeightOz");
  ExpectAt<double>(r, 288, 21.5, "LargestSize");
  ExpectAt<std::int16_t>(r, 296, 15, "CatchWeightLbs");
  ExpectAt<std::int16_t>(r, 298, 12, "CatchWeightOz");
  ExpectAt<std::int16_t>(r, 300, 10, "PlacePoints");
  ExpectAt<std::int16_t>(r, 302, 1, "BonusWeightLbs");
  ExpectAt<std::int16_t>(r, 304, 0, "BonusWeightOz");
  ExpectAt<std::int16_t>(r, 306, 5, "BonusPoints");
  ExpectAt<std::int16_t>(r, 308, -1, "PenaltyWeightLbs");  // 1 lbs -8 oz: both negative
  ExpectAt<std::int16_t>(r, 310, -8, "PenaltyWeightOz");
  ExpectAt<std::int16_t>(r, 312, -2, "PenaltyPoints");
  // The last field fills the record: 314 + 456 = 770. The three blanks typed after "Windy" are
  // stored as one.
  ExpectText(r, 314, Padded("Windy morning, fish on the points.", 456), "Comments");
}

// PgDn in the comments saves the trip, and the new form that follows is left with Esc. The file
// must therefore hold exactly one record.
TEST_F(DataEntryTest, AWholeTripIsAppendedByteForByte) {
  TypeWholeTrip();
  virt::Text("Windy   morning, fish on the points.");
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ESC);
  Run();
  auto bytes = ReadAll(LogPath());
  ExpectWholeTrip(bytes);
  // The same trip through the record's own accessors.
  TripRecord rec;
  std::copy(bytes.begin(), bytes.end(), rec.Bytes.begin());
  EXPECT_EQ(rec.Trimmed(TripField::Species), "Largemouth");
  EXPECT_FLOAT_EQ(rec.Barometer(), 29.92f);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(DataEntryTest, FormShowsTodayAndTheNextRecordNumber) {
  // The letter goes to the date field, the first on the form, and the date checked below is still
  // today's.
  virt::Text("x");
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Data Entry Form")) << virt::ScreenDump();
  EXPECT_EQ(virt::RowText(2, 9, 10), "06-15-2024");
  EXPECT_EQ(virt::RowText(25, 3, 27), "[ LAKE.DBF     Rec :    1 ]");
  // Both border texts are in the window's cyan on blue, like their brackets.
  for (int col : {3, 5, 26, 29}) EXPECT_EQ(virt::AttrAt(25, col), 0x13) << "row 25, column " << col;
  const auto title = virt::RowText(1).find("[ Data Entry Form ]");
  ASSERT_NE(title, std::string::npos);
  int col = 1;  // count characters, not UTF-8 bytes
  // Box-drawing characters take several bytes in UTF-8. Bytes of the form 10xxxxxx continue a
  // character, so only the others are counted; a three-byte line character moves the column on by
  // one.
  for (std::size_t i = 0; i < title; ++i) col += (std::uint8_t(virt::RowText(1)[i]) & 0xC0) != 0x80;
  // The title has 19 characters: places 0 and 18 are its brackets, 2 and 16 the first and last
  // letters between them.
  for (int k : {0, 2, 16, 18})
    EXPECT_EQ(virt::AttrAt(1, col + k), 0x13) << "row 1, title place " << k;
  EXPECT_EQ(virt::RowText(23, 4, 74),
            "PgDown - Enter Comments / Save" + std::string(21, ' ') + "F1 - Help    ESC - Quit");
  // The labels of every group are there, and the comments box frame.
  for (const char* label :
       {"Location", "Tournament", "Partners", "Water", "Weather", "Lure", "Catch",
        "Tournament weights and points", "Comments", "Barometer", "Released", "Penalty"})
    EXPECT_TRUE(OnScreen(label)) << label;
  EXPECT_EQ(virt::CharAt(15, 2), 0xDA);  // the box's corners at rows 15 and 22
  EXPECT_EQ(virt::CharAt(22, 79), 0xD9);
  // The file is made when the form opens.
  EXPECT_TRUE(fs::exists(LogPath()));
  EXPECT_EQ(fs::file_size(LogPath()), 0u);
}

// While the comments editor has the keys no field looks focused: the Date
// field, where the focus waits, is drawn in its plain colours until the
// editor gives the keys back.
TEST_F(DataEntryTest, NoFieldLooksFocusedWhileTheCommentsAreTyped) {
  virt::Text("x");
  RunUntilIdle();
  EXPECT_EQ(virt::AttrAt(2, 9), 0x2F) << "the Date field has the focus on the form";
  SetUp();
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Save Record")) << virt::ScreenDump();
  EXPECT_EQ(virt::AttrAt(2, 9), 0x30) << "plain while the comments have the keys";
}

TEST_F(DataEntryTest, SavingAdvancesTheNumberAndKeepsEarlierRecords) {
  std::vector<std::uint8_t> three(3 * 770);
  // The letters make a moved or damaged record show up. Because 770 leaves 16 when divided by 26,
  // the records differ too: the first begins with A, the second with Q.
  for (std::size_t i = 0; i < three.size(); ++i) three[i] = std::uint8_t('A' + i % 26);
  WriteAll(LogPath(), three);
  // PgDn goes straight from the date to the comments, so the other fields can stay empty.
  virt::ExtKey(virt::PGDN);
  virt::Text("first");
  virt::ExtKey(virt::PGUP);  // PgUp saves too
  RunUntilIdle();
  // Three trips were there and the fourth was just saved, so the form now offers number 5.
  EXPECT_EQ(virt::RowText(25, 3, 27), "[ LAKE.DBF     Rec :    5 ]");
  auto bytes = ReadAll(LogPath());
  ASSERT_EQ(bytes.size(), 4u * 770);
  EXPECT_TRUE(std::equal(three.begin(), three.end(), bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 3 * 770, bytes.begin() + 3 * 770 + 10), "06-15-2024");
  EXPECT_EQ(std::string(bytes.begin() + 3 * 770 + 314, bytes.begin() + 3 * 770 + 319), "first");
  // The form starts over: today's date, an empty comments box.
  EXPECT_EQ(virt::RowText(2, 9, 10), "06-15-2024");
  EXPECT_EQ(virt::RowText(16, 4, 10), std::string(10, ' '));
}

// A second Creelbox (another terminal) adds a trip to the same log while this
// form is open: the trip saved here goes after it, not over it.
TEST_F(DataEntryTest, ATripAddedMeanwhileElsewhereIsNotOverwritten) {
  // The callback below captures nothing and can reach the path because it is static. The path is
  // assigned on its own line so that a repeated run of the test gets its new directory's log.
  static fs::path log;
  log = LogPath();
  // Plays the other terminal: when a mouse report arrives, a whole record of Z's is appended to
  // the log behind the form's back.
  tui::screen::SetMouseCallback([](const tui::screen::MouseReport&) {
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << std::string(770, 'Z');
  });
  virt::ExtKey(virt::PGDN);
  virt::Text("mine");
  // Queued between the typed comment and the PgDn that saves it, so the log grows after the form
  // has opened and before it writes.
  virt::Mouse(tui::screen::MouseAction::Move, tui::screen::MouseButton::None, 10, 10);
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  // The callback is global and would otherwise go on adding records for mouse events after this
  // test.
  tui::screen::SetMouseCallback(nullptr);
  auto bytes = ReadAll(LogPath());
  ASSERT_EQ(bytes.size(), 2u * 770);
  EXPECT_EQ(bytes[0], 'Z');
  EXPECT_EQ(std::string(bytes.begin() + 770 + 314, bytes.begin() + 770 + 318), "mine");
  // The form opened on number 1, but the log now holds two trips, so the next number comes from
  // the file and not from adding one to the old number.
  EXPECT_EQ(virt::RowText(25, 3, 27), "[ LAKE.DBF     Rec :    3 ]");
}

TEST_F(DataEntryTest, AnOutOfRangeValueIsNamedAndTakesTheCursorBack) {
  // Four Enters pass the date, location, tournament and partners, which leaves the cursor in the
  // fifth field.
  for (int i = 0; i < 4; ++i) virt::Key(virt::ENTER);
  virt::Text("100");  // water temperature
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Water Temp Not within Limits (0-99\u00b0F)")) << virt::ScreenDump();
  EXPECT_EQ(virt::Bells(), 1);

  // The base class's SetUp readies the screen for another run and leaves this test's directory and
  // state_ alone.
  testing_support::ScreenTest::SetUp();
  for (int i = 0; i < 4; ++i) virt::Key(virt::ENTER);
  virt::Text("100");
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);  // OK
  RunUntilIdle();
  // Object 5 is the water temperature, the field the message named.
  EXPECT_EQ(tui::CurrentFormObject(), 5);
  // The legend now offers saving and the editor's keys.
  EXPECT_EQ(virt::RowText(23, 4, 74),
            "PgDown - Save Record/Advance" + std::string(36, ' ') + "ESC - Quit");
  EXPECT_EQ(virt::RowText(24, 57, 22), "F1 - Help / Edit Keys ");
  EXPECT_EQ(fs::file_size(LogPath()), 0u);

  testing_support::ScreenTest::SetUp();
  for (int i = 0; i < 4; ++i) virt::Key(virt::ENTER);
  virt::Text("100");
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);
  // 99 is the highest value allowed. The first PgDn after it goes to the comments, the second
  // saves, and Esc leaves the new form.
  virt::Text("99");  // corrected in place
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ESC);
  Run();
  auto bytes = ReadAll(LogPath());
  ASSERT_EQ(bytes.size(), 770u);
  // The field is a 16-bit number with its low byte first, and 99 fits in that byte.
  EXPECT_EQ(bytes[172], 99);
}

// Esc in the comments of a typed trip asks first: No leaves without writing
// it, Yes writes it and leaves, Cancel goes back to the comments.
TEST_F(DataEntryTest, EscInTheCommentsAsksBeforeThatTripIsDropped) {
  for (char answer : {'N', 'Y', 'C'}) {
    SCOPED_TRACE(answer);
    SetUp();
    virt::ExtKey(virt::PGDN);
    virt::Text("kept");
    virt::ExtKey(virt::PGDN);
    virt::ExtKey(virt::PGDN);
    virt::Text("second");
    virt::Key(virt::ESC);
    virt::Key(std::uint8_t(answer));
    if (answer == 'C') {
      virt::ExtKey(virt::END);  // back in the comments, at their start
      virt::Text(" trip");
      virt::ExtKey(virt::PGDN);
      virt::Key(virt::ESC);  // the next, untouched trip: left at once
    }
    Run();
    auto bytes = ReadAll(LogPath());
    const std::size_t trips = answer == 'N' ? 1 : 2;
    ASSERT_EQ(bytes.size(), trips * 770);
    EXPECT_EQ(std::string(bytes.begin() + 314, bytes.begin() + 318), "kept");
    if (trips == 2) {
      EXPECT_EQ(std::string(bytes.begin() + 770 + 314, bytes.begin() + 770 + 325),
                answer == 'C' ? "second trip" : "second     ");
    }
    EXPECT_EQ(tui::StackDepth(), 0);
  }
}

// Nothing typed since the form was shown or the last trip saved: Esc or the
// right button leave at once, without a question.
TEST_F(DataEntryTest, EscOrRightClickOnAnUntouchedFormLeaves) {
  virt::Text("Somewhere");  // letters: not taken by the date field
  virt::Key(virt::ESC);
  Run();
  EXPECT_EQ(fs::file_size(LogPath()), 0u);
  virt::Click(5, 5, tui::screen::MouseButton::Right);
  Run();
  EXPECT_EQ(tui::StackDepth(), 0);
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);  // a trip saved
  virt::Key(virt::ESC);
  Run();
  EXPECT_EQ(fs::file_size(LogPath()), 770u);
  EXPECT_EQ(virt::ScreenDump().find("Save this trip?"), std::string::npos);
}

// A typed trip is never dropped without a word: Esc and the right button ask
// "Save this trip?". Yes checks and saves it as PgDn would (a failed check
// keeps the form on the field), No leaves without it, Cancel (or Esc on the
// question) goes back to the form as it was.
TEST_F(DataEntryTest, LeavingATypedTripAsksSaveThisTrip) {
  struct Case {
    const char* name;
    const char* waterTemp;  // "" leaves it
    bool rightButton;
    std::uint8_t answer;
    std::size_t bytesAfter;
    bool formOpen;
  } cases[] = {
      {"Yes", "", false, 'Y', 770, false},
      {"No", "", false, 'N', 0, false},
      {"Cancel", "", false, 'C', 0, true},
      {"Esc on the question", "", false, virt::ESC, 0, true},
      {"right button, Yes", "", true, 'y', 770, false},
      {"Yes with a bad value", "100", false, 'Y', 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    virt::Key(virt::ENTER);  // today's date stays
    virt::Text("Lake Fork");
    if (*c.waterTemp) {
      for (int i = 0; i < 3; ++i) virt::Key(virt::ENTER);
      virt::Text(c.waterTemp);
    }
    if (c.rightButton)
      virt::Click(5, 5, tui::screen::MouseButton::Right);
    else
      virt::Key(virt::ESC);
    EXPECT_THROW(Run(), tui::screen::ScriptExhausted);
    EXPECT_TRUE(OnScreen("Save this trip?")) << virt::ScreenDump();
    EXPECT_TRUE(OnScreen("< Yes >")) << virt::ScreenDump();
    EXPECT_TRUE(OnScreen("< No >"));
    EXPECT_TRUE(OnScreen("< Cancel >")) << virt::ScreenDump();

    SetUp();
    virt::Key(virt::ENTER);
    virt::Text("Lake Fork");
    if (*c.waterTemp) {
      for (int i = 0; i < 3; ++i) virt::Key(virt::ENTER);
      virt::Text(c.waterTemp);
    }
    if (c.rightButton)
      virt::Click(5, 5, tui::screen::MouseButton::Right);
    else
      virt::Key(virt::ESC);
    virt::Key(c.answer);
    if (c.formOpen) {
      RunUntilIdle();
      EXPECT_EQ(virt::RowText(2, 31, 9), "Lake Fork") << virt::ScreenDump();
      EXPECT_FALSE(OnScreen("Save this trip?"));
      if (*c.waterTemp) {
        EXPECT_TRUE(OnScreen("Water Temp Not within Limits")) << virt::ScreenDump();
      }
    } else {
      Run();
      EXPECT_EQ(tui::StackDepth(), 0);
    }
    ASSERT_EQ(fs::file_size(LogPath()), c.bytesAfter);
    if (c.bytesAfter) {
      auto bytes = ReadAll(LogPath());
      EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 19), "Lake Fork");
    }
  }
  // After a bad value the focus is on its field once the message is read.
  SetUp();
  virt::Key(virt::ENTER);
  virt::Text("Lake Fork");
  for (int i = 0; i < 3; ++i) virt::Key(virt::ENTER);
  virt::Text("100");
  virt::Key(virt::ESC);
  virt::Key('Y');
  virt::Key(virt::ENTER);  // the message
  RunUntilIdle();
  EXPECT_EQ(tui::CurrentFormObject(), 5);
}

TEST_F(DataEntryTest, NoCurrentFile) {
  state_.CurrentFile.clear();
  virt::Key(virt::ENTER);
  Run();
  EXPECT_EQ(virt::Bells(), 1);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(DataEntryTest, ALogThatCannotBeCreatedIsReported) {
  // Opening a file does not make missing directories, so the log can be neither opened nor
  // created.
  state_.CurrentFile = (dir_ / "no-such-dir" / "LAKE.DBF").string();
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Data File \"LAKE.DBF\" cannot be opened or created")) << virt::ScreenDump();
  testing_support::ScreenTest::SetUp();
  virt::Key(virt::ENTER);
  Run();
  EXPECT_EQ(tui::StackDepth(), 0);
}

// A log that cannot grow: the process may write no file past 100 bytes, as
// on a full disk (the write fails with "File too large").
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    // The limits belong to the whole process. The old ones are kept so that the destructor can put
    // them back, even when a failed assertion ends the test early.
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal kills a process that writes past the limit. When it is ignored, the
    // write returns an error that the form can report.
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An ordinary process may raise it again as far as the hard
    // limit, which is what the destructor relies on.
    rlimit limit{bytes, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
  }
};

TEST_F(DataEntryTest, AFailedWriteIsReportedAndTheTripStaysOnScreen) {
  state_.CurrentFile = (dir_ / "full").string();
  // The empty log exists before the limit is set, so opening it works and the failure comes at the
  // write: 770 bytes do not fit in 100.
  std::ofstream(state_.CurrentFile).close();
  FileSizeLimit limit(100);
  virt::Key(virt::ENTER);
  Field("Lake Fork");
  virt::ExtKey(virt::PGDN);
  virt::Text("note");
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Trip not saved: cannot write \"full\" (File too large)"))
      << virt::ScreenDump();

  // The limit is still in force, so the second run fails the same way. This time the message is
  // answered, to see what the form keeps.
  testing_support::ScreenTest::SetUp();
  virt::Key(virt::ENTER);
  Field("Lake Fork");
  virt::ExtKey(virt::PGDN);
  virt::Text("note");
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);  // OK
  RunUntilIdle();
  // Still the same trip, still record 1: nothing claims it was saved.
  EXPECT_EQ(virt::RowText(2, 31, 9), "Lake Fork");
  EXPECT_EQ(virt::RowText(16, 4, 4), "note");
  EXPECT_EQ(virt::RowText(25, 3, 23), "[ full     Rec :    1 ]");
}

// A save that fails at its write or its sync (a full disk, a failing device,
// a size limit) leaves the log as it was and says why; the form is back in
// the fields, and the legend says what PgDn does there.
TEST_F(DataEntryTest, ASaveThatFailsAtAnyStepKeepsTheLogAndTheLegendAgreesWithTheKeys) {
  using tui::fileseam::FileStep;
  const std::pair<int, const char*> errors[] = {
      {ENOSPC, "No space left on device"}, {EIO, "Input/output error"}, {EFBIG, "File too large"}};
  for (FileStep step : {FileStep::Write, FileStep::Sync}) {
    for (const auto& [error, why] : errors) {
      testing_support::ScreenTest::SetUp();
      WriteAll(LogPath(), std::vector<std::uint8_t>(770, 'A'));
      tui::fileseam::ScopedFileFault fault([&](FileStep at, const std::string& path) {
        return at == step && path.find("LAKE.DBF") != std::string::npos ? error : 0;
      });
      virt::Key(virt::ENTER);
      Field("Lake Fork");
      virt::ExtKey(virt::PGDN);
      virt::ExtKey(virt::PGDN);
      virt::Key(virt::ENTER);  // OK
      RunUntilIdle();
      SCOPED_TRACE(why);
      EXPECT_EQ(ReadAll(LogPath()), std::vector<std::uint8_t>(770, 'A')) << "the log is as it was";
      EXPECT_EQ(virt::RowText(23, 4, 30), "PgDown - Enter Comments / Save") << virt::ScreenDump();
      EXPECT_EQ(virt::RowText(25, 3, 27), "[ LAKE.DBF     Rec :    2 ]");
    }
  }
  // The message itself.
  testing_support::ScreenTest::SetUp();
  tui::fileseam::ScopedFileFault fault(
      [](FileStep at, const std::string&) { return at == FileStep::Sync ? EIO : 0; });
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Trip not saved: cannot write \"LAKE.DBF\" (Input/output error)"))
      << virt::ScreenDump();
}

TEST_F(DataEntryTest, F1ShowsTheHelpOfTheForm) {
  virt::ExtKey(virt::F1);
  RunUntilIdle();
  EXPECT_TRUE(OnScreen("Entering a trip")) << virt::ScreenDump();
}

}  // namespace

#include "main/dispatch.h"

namespace {

TEST_F(DataEntryTest, ChoiceOneHundredAndOneOpensTheForm) {
  virt::Key(virt::ESC);
  app::RunChoice(state_, 101);
  EXPECT_TRUE(fs::exists(LogPath()));
  EXPECT_EQ(state_.ScreenRequest, app::MainScreen::Keep);
  EXPECT_EQ(tui::StackDepth(), 0);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests on unusual log sizes a suite name of their own.
class DataEntryLogTest : public DataEntryTest {};

TEST_F(DataEntryLogTest, ARecordNumberOverFiveDigitsStaysInsideTheFrame) {
  {
    std::ofstream(LogPath()).close();
    // The form takes its number from the file's size: 136178 whole records make the next one
    // 136179.
    fs::resize_file(LogPath(), 136178ull * 770);  // sparse: no disk for the trips
  }
  RunUntilIdle();
  // A number of up to four digits gives a text of 27 characters. Six digits make it 29, and the
  // border must give way without losing its corner.
  EXPECT_EQ(virt::RowText(25, 3, 29), "[ LAKE.DBF     Rec : 136179 ]");
  EXPECT_EQ(virt::CharAt(25, 80), 0xBC) << "the frame's corner is still there";
}

TEST_F(DataEntryLogTest, ALongNameIsShortenedBeforeTheClock) {
  state_.CurrentFile =
      (dir_ / "BASS_TOURNAMENT_LOG_OF_THE_2027_SEASON_ON_LAKE_FORK_N.DBF").string();
  tui::SetClockDisplay(0, 25, 71, 0x1F, 1);
  RunUntilIdle();
  const std::string bottom = "[ BASS_TOURNAMENT_LOG_OF_T~ASON_ON_LAKE_FORK_N.DBF     Rec :    1 ]";
  EXPECT_EQ(virt::RowText(25, 3, int(bottom.size())), bottom);
  EXPECT_LE(3 + int(bottom.size()) - 1, 69);
  EXPECT_EQ(virt::RowText(25, 71, 3), "10:") << "the clock runs on beside it";
}

TEST_F(DataEntryLogTest, BytesPastTheLastTripAreKeptAndSaidBeforeAnyWrite) {
  // One whole trip and 3 bytes that belong to no record.
  std::vector<std::uint8_t> bytes(770 + 3, 'T');
  WriteAll(LogPath(), bytes);
  virt::Key(virt::ENTER);  // OK on the message
  virt::ExtKey(virt::PGDN);
  virt::Text("next");
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  // The 3 bytes are moved to a file beside the log. The new trip can then start at 770, right
  // after the first one, and the log ends at 2 * 770 bytes.
  auto kept = ReadAll(LogPath().string() + ".extra");
  EXPECT_EQ(kept.size(), 3u);
  auto log = ReadAll(LogPath());
  ASSERT_EQ(log.size(), 2u * 770);
  EXPECT_EQ(log[0], 'T');
  EXPECT_EQ(std::string(log.begin() + 770 + 314, log.begin() + 770 + 318), "next");
}

}  // namespace
