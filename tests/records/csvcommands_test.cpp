// The CSV commands on the virtual screen: the export's picker with a new
// name and its question before replacing a file, and the import's summary
// before anything is written (N adds nothing, Y adds the good rows).
#include "records/csvcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tempdir.h"
#include "records/progress.h"
#include "records/tripcsv.h"
#include "support/screen_test.h"
#include "support/triplog.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

class CsvCommands : public testing_support::ScreenTest {
 protected:
  // Several tests call this again partway through to run the command afresh. That rewrites LOG.DBF
  // with its one 770-byte trip and puts CurrentFile back, while other files in the directory, such
  // as OUT.CSV, stay as the last run left them.
  void SetUp() override {
    ScreenTest::SetUp();
    // The lure holds a comma and quote marks, both of which a CSV field must quote. The plain
    // names used here and the paths under dir have to mean the same files, so the tests need the
    // temporary directory as their working directory.
    testing_support::WriteLog("LOG.DBF",
                              {MakeTrip({{TripField::TripDate, std::string("06-21-1990")},
                                         {TripField::BestLure, std::string("Jig, \"small\"")},
                                         {TripField::FishCaught, 4.0}})});
    state.CurrentFile = (dir.path() / "LOG.DBF").string();
  }
  std::string Text(const std::string& name) {
    auto bytes = testing_support::ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  testing_support::TempDir dir;
  app::AppState state;
};

TEST_F(CsvCommands, ExportToATypedNewNameAddsTheExtension) {
  virt::Text("OUT");
  virt::Key(virt::ENTER);  // the name
  virt::Key(virt::ENTER);  // the message
  records::ExportTripsToCsv(state);
  std::string csv;
  long trips = 0;
  // The expected text comes from the same converter the command can use, so this test is about the
  // file's name and complete contents, not about CSV format.
  ASSERT_TRUE(records::TripLogCsv("LOG.DBF", csv, trips));
  EXPECT_EQ(Text("OUT.CSV"), csv);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(CsvCommands, AnExistingFileIsReplacedOnlyAfterYes) {
  testing_support::WriteText("OUT.CSV", "keep me");
  virt::Key(virt::ENTER);  // the listed OUT.CSV
  EXPECT_THROW(records::ExportTripsToCsv(state), tui::screen::ScriptExhausted);
  EXPECT_NE(virt::ScreenDump().find("File \"OUT.CSV\" exists. Replace it?"), std::string::npos)
      << virt::ScreenDump();

  for (char answer : {'N', char(virt::ENTER)}) {  // Enter alone is No
    SetUp();
    virt::Key(virt::ENTER);
    virt::Key(std::uint8_t(answer));
    virt::Key(virt::ESC);  // the picker again: left
    records::ExportTripsToCsv(state);
    EXPECT_EQ(Text("OUT.CSV"), "keep me") << "answered " << int(answer);
  }

  // Typed, the new name is the one written, beside the listed OUT.CSV.
  SetUp();
  virt::Text("sorted");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // "1 trip written to ..."
  records::ExportTripsToCsv(state);
  EXPECT_EQ(Text("OUT.CSV"), "keep me");
  EXPECT_EQ(Text("sorted.CSV").substr(0, 9), "TripDate,");

  SetUp();
  virt::Key(virt::ENTER);
  virt::Key('Y');
  virt::Key(virt::ENTER);  // "1 trip written to ..."
  records::ExportTripsToCsv(state);
  EXPECT_EQ(Text("OUT.CSV").substr(0, 9), "TripDate,");
}

TEST_F(CsvCommands, ImportShowsTheSummaryFirstAndAddsOnlyOnYes) {
  testing_support::WriteText("IN.CSV",
                             "TripDate,FishCaught,Colour\r\n"
                             "06-22-1990,5,red\r\n"
                             "06-31-1990,2,\r\n"
                             "06-23-1990,7,\r\n");
  virt::Key(virt::ENTER);  // the listed IN.CSV
  EXPECT_THROW(records::ImportTripsFromCsv(state), tui::screen::ScriptExhausted);
  std::string screen = virt::ScreenDump();
  EXPECT_NE(screen.find("║ From IN.CSV into LOG.DBF"), std::string::npos)
      << "a blank after the frame";
  EXPECT_NE(screen.find("Trips to add  : 2"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Rows refused  : 1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Column \"Colour\" is not a trip field and is ignored"), std::string::npos);
  EXPECT_NE(screen.find("Line 3: 06-31-1990 is an invalid Date!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("< Yes, add 2 trips >          < No >"), std::string::npos) << screen;

  SetUp();
  virt::Key(virt::ENTER);
  virt::Key('N');
  records::ImportTripsFromCsv(state);
  EXPECT_EQ(std::filesystem::file_size("LOG.DBF"), 770u) << "N added something";

  SetUp();  // a click on No
  virt::Key(virt::ENTER);
  EXPECT_THROW(records::ImportTripsFromCsv(state), tui::screen::ScriptExhausted);
  auto [row, col] = testing_support::Find("< No >");
  ASSERT_GT(row, 0);
  SetUp();
  virt::Key(virt::ENTER);
  virt::Click(row, col + 2);
  records::ImportTripsFromCsv(state);
  EXPECT_EQ(std::filesystem::file_size("LOG.DBF"), 770u) << "a click on No added something";

  SetUp();
  virt::Key(virt::ENTER);
  virt::Key('y');
  virt::Key(virt::ENTER);  // "2 trips added to ..."
  records::ImportTripsFromCsv(state);
  ASSERT_EQ(std::filesystem::file_size("LOG.DBF"), 3u * 770u);
  app::TripFile log;
  ASSERT_TRUE(log.OpenReadOnly("LOG.DBF"));
  app::TripRecord rec;
  ASSERT_TRUE(log.Read(3, rec));
  EXPECT_EQ(rec.TripDate(), "06-23-1990");
  EXPECT_EQ(rec.FishCaught(), 7);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(CsvCommands, ALongSummaryPagesAndImportIntoANewLogCreatesIt) {
  std::string csv = "TripDate,WaterTemp\n";
  for (int i = 0; i < 60; ++i) csv += "06-21-1990,200\n";
  csv += "06-21-1990,50\n";
  testing_support::WriteText("IN.CSV", csv);
  state.CurrentFile = (dir.path() / "NEW.DBF").string();
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::END);
  EXPECT_THROW(records::ImportTripsFromCsv(state), tui::screen::ScriptExhausted);
  EXPECT_NE(virt::ScreenDump().find("Line 61: Water Temp Not within Limits"), std::string::npos)
      << virt::ScreenDump();
  EXPECT_EQ(virt::ScreenDump().find("Line 2: "), std::string::npos) << "End shows the last page";

  SetUp();
  // SetUp has just pointed CurrentFile at LOG.DBF again, so the new log must be named once more.
  state.CurrentFile = (dir.path() / "NEW.DBF").string();
  virt::Key(virt::ENTER);
  virt::Key('Y');
  virt::Key(virt::ENTER);
  records::ImportTripsFromCsv(state);
  EXPECT_EQ(std::filesystem::file_size("NEW.DBF"), 770u);
}

}  // namespace

TEST_F(CsvCommands, ExportRefusesEveryFileTheProgramKeeps) {
  // The phone book and settings by their names (in any case), the current
  // log under another name (a link), and any trip log: each is refused with
  // its reason before anything is asked or written.
  testing_support::WriteText("DBFV3.OVL", "phone book");
  testing_support::WriteText("dbfv18.ovl", "settings");
  const auto log = testing_support::ReadBytes("LOG.DBF");
  struct Case {
    const char* typed;
    const char* said;
  } cases[] = {{"DBFV3.OVL", "\"DBFV3.OVL\" is one of Creelbox's own files"},
               {"dbfv18.ovl", "\"dbfv18.ovl\" is one of Creelbox's own files"},
               {"OTHER.DBF", "A trip log (.DBF) cannot be the CSV file"},
               {"MINE.CSV", "\"MINE.CSV\" is the current trip log"}};
  for (const Case& c : cases) {
    SetUp();
    // (made last: the picker lists it, and a listed name is what Enter takes)
    if (c.typed == std::string("MINE.CSV")) std::filesystem::create_symlink("LOG.DBF", "MINE.CSV");
    virt::Text(c.typed);
    virt::Key(virt::ENTER);
    EXPECT_THROW(records::ExportTripsToCsv(state), tui::screen::ScriptExhausted);
    EXPECT_NE(virt::ScreenDump().find(c.said), std::string::npos) << c.typed << "\n"
                                                                  << virt::ScreenDump();
  }
  EXPECT_EQ(Text("DBFV3.OVL"), "phone book");
  EXPECT_EQ(Text("dbfv18.ovl"), "settings");
  EXPECT_EQ(testing_support::ReadBytes("LOG.DBF"), log);
  EXPECT_FALSE(std::filesystem::exists("OTHER.DBF"));
}

TEST_F(CsvCommands, AFileOfManyMegabytesGetsTheProgressWindow) {
  records::Progress small = records::OpenProgress(1 << 20);
  EXPECT_EQ(small.window, 0) << "a small file goes by without one";
  records::Progress big = records::OpenProgress(40 << 20);
  ASSERT_NE(big.window, 0);
  records::ShowProgress(big, 20 << 20);
  std::string screen = virt::ScreenDump();
  EXPECT_NE(screen.find("Reading File, Please Wait"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2588\u2588\u2588\u2588"), std::string::npos) << "half the bar:\n"
                                                                        << screen;
  records::CloseProgress(big);
  EXPECT_EQ(tui::StackDepth(), 0);
}
