#include "app/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "main/dispatch.h"
#include "support/screen_test.h"
#include "tempdir.h"
#include "tui/screen.h"

namespace virt = tui::virt;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class DataFile : public testing_support::ScreenTest {
 protected:
  TempDir tmp;
  std::string Screen() { return virt::ScreenDump(); }
  bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  // Where a text stands on the screen (row, column), or (0, 0).
  std::pair<int, int> Find(const std::string& text) {
    for (int r = 1; r <= 25; ++r) {
      const std::string row = virt::RowText(r);
      const auto at = row.find(text);
      if (at == std::string::npos) continue;
      int col = 1;  // count characters, not UTF-8 bytes
      for (std::size_t i = 0; i < at; ++i) col += (std::uint8_t(row[i]) & 0xC0) != 0x80;
      return {r, col};
    }
    return {0, 0};
  }
};

}  // namespace

TEST_F(DataFile, CheckRefusesNoFileAndFilesWithoutACompleteRecord) {
  WriteBytes("ONE.DBF", std::vector<unsigned char>(1539, ' '));
  WriteBytes("PART.DBF", std::vector<unsigned char>(769, ' '));
  WriteBytes("EMPTY.DBF", {});
  std::string dir = tmp.path().string() + "/";
  struct Case {
    std::string file;
    bool mustExist, ok;
    std::string shortName, message;
  } cases[] = {
      {dir + "ONE.DBF", true, true, "ONE.DBF", ""},
      {dir + "PART.DBF", true, false, "PART.DBF",
       "Data File \"PART.DBF\" Contains No Records! Use Enter A Record"},
      {dir + "EMPTY.DBF", true, false, "EMPTY.DBF", "Data File \"EMPTY.DBF\" Contains No Records!"},
      {dir + "NEW.DBF", true, false, "NEW.DBF", "Data File \"NEW.DBF\" Contains No Records!"},
      {dir + "NEW.DBF", false, true, "NEW.DBF", ""},  // data entry makes the file
      // A UTF-8 name on disk comes back in screen characters (CP437 0x82 is e-acute).
      {dir + "\xC3\xA9t\xC3\xA9.DBF", false, true, "\x82t\x82.DBF", ""},
      {"", true, false, "", "You Must First Open or Create a New Data File"},
      {"", false, false, "", "You Must First Open or Create a New Data File"},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.ok) {
      auto r = app::CheckDataFile(c.file, c.mustExist);
      EXPECT_TRUE(r.ok) << c.file;
      EXPECT_EQ(r.shortName, c.shortName);
      EXPECT_EQ(virt::Bells(), 0);
      continue;
    }
    // No key scripted: the message is on screen when the wait gives up.
    EXPECT_THROW(app::CheckDataFile(c.file, c.mustExist), tui::screen::ScriptExhausted);
    EXPECT_TRUE(Shows(c.message)) << c.file << "\n" << Screen();
    EXPECT_EQ(virt::Bells(), 1);
    SetUp();
    virt::Key(virt::ENTER);
    auto r = app::CheckDataFile(c.file, c.mustExist);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.shortName, c.shortName);
  }
}

TEST(DataFileNames, NamePartExtensionAndPathRules) {
  EXPECT_EQ(app::NamePart("/fish/LAKE.DBF"), "LAKE");
  EXPECT_EQ(app::NamePart("/fish.d/LAKE"), "");  // no "." in the name itself
  EXPECT_EQ(app::NamePart(""), "");
  EXPECT_EQ(app::NamePart("/a/B.C.DBF"), "B");
  for (const char* bad : {"A:BASS.DBF", "../BASS.DBF", "X\\BASS.DBF"})
    EXPECT_TRUE(app::HasDriveOrPath(bad)) << bad;
  EXPECT_FALSE(app::HasDriveOrPath("BASS.DBF"));
  for (const char* ok : {"/x/A.DBF", "a.dbf", "/x/Lake.Dbf"})
    EXPECT_TRUE(app::HasTripLogExtension(ok)) << ok;
  for (const char* no : {"/x/A.DBX", "DBF", "/x/ADBF", "/x/A.DBF.bak"})
    EXPECT_FALSE(app::HasTripLogExtension(no)) << no;
}

TEST_F(DataFile, OpenPicksAnExistingLogInAnyCaseOfTheExtension) {
  WriteBytes("lake.dbf", std::vector<unsigned char>(770, ' '));
  WriteBytes("notes.txt", {});
  std::string file = "old";
  virt::Key(virt::ENTER);  // the list has the focus: Enter takes the highlighted entry
  app::OpenDataFile(file);
  EXPECT_EQ(file, tmp.path().string() + "/lake.dbf");
  EXPECT_EQ(tui::StackDepth(), 0);
}

// The picker's highlight is a white-on-cyan bar over the name; the other
// names and the empty places of the list are in the window's cyan on blue.
TEST_F(DataFile, OpenShowsTheHighlightAsABarAndEmptyPlacesBlank) {
  WriteBytes("A.DBF", {});
  WriteBytes("B.DBF", {});
  std::string file;
  EXPECT_THROW(app::OpenDataFile(file), tui::screen::ScriptExhausted);
  // The first entry, A.DBF, stands above B.DBF (the name field shows it too).
  auto at = Find("B.DBF");
  ASSERT_GT(at.first, 0);
  --at.first;
  ASSERT_EQ(virt::RowText(at.first, at.second, 5), "A.DBF");
  EXPECT_EQ(virt::AttrAt(at.first, at.second), 0x3F);
  EXPECT_EQ(virt::AttrAt(at.first, at.second + 12), 0x3F);
  EXPECT_EQ(virt::AttrAt(at.first + 1, at.second), 0x13);   // B.DBF
  EXPECT_EQ(virt::AttrAt(at.first + 2, at.second), 0x13);   // an empty place
  EXPECT_EQ(virt::AttrAt(at.first, at.second + 14), 0x13);  // the empty next column
}

TEST_F(DataFile, OpenLeftWithEscEmptiesTheName) {
  WriteBytes("LAKE.DBF", {});
  std::string file = "/some/OLD.DBF";
  tui::SetCurrentHelpTopic(1104);
  virt::Key(virt::ESC);
  app::OpenDataFile(file);
  EXPECT_EQ(file, "");
  EXPECT_EQ(tui::CurrentHelpTopic(), 1104) << "the menu's help topic comes back";
}

TEST_F(DataFile, OpenRefusesOtherExtensionsAndMissingFilesAndAsksAgain) {
  WriteBytes("LAKE.DBF", {});
  std::string file;
  // A typed name that is not a trip log, then one that does not exist, then Esc.
  virt::Alt('n');
  virt::Text("NOTES.TXT");
  virt::Key(virt::ENTER);
  virt::SetIdleLimitMs(100);
  EXPECT_THROW(app::OpenDataFile(file), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("File Extension must be .DBF")) << Screen();
  EXPECT_EQ(virt::Bells(), 1);

  SetUp();
  virt::Alt('n');
  virt::Text("GONE.DBF");
  virt::Key(virt::ENTER);
  virt::SetIdleLimitMs(100);
  EXPECT_THROW(app::OpenDataFile(file), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("Filename \"" + tmp.path().string() + "/GONE.DBF\" does not exists!"))
      << Screen();
}

// A log that is there but cannot be read is not called missing: the reason
// is given and the picker opens again.
TEST_F(DataFile, OpenGivesTheReasonForALogThatIsThereButCannotBeRead) {
  ASSERT_EQ(mkfifo("PIPE.DBF", 0600), 0);
  std::filesystem::create_directory("DIR.DBF");
  WriteBytes("LOCKED.DBF", std::vector<unsigned char>(770, ' '));
  chmod("LOCKED.DBF", 0);
  struct Case {
    const char* name;
    const char* reason;  // the box wraps the message: the reason's last words
  } cases[] = {
      {"PIPE.DBF", "ordinary file"},
      {"DIR.DBF", "ordinary file"},
      {"LOCKED.DBF", "Permission denied"},
  };
  for (const Case& c : cases) {
    if (geteuid() == 0 && std::string(c.name) == "LOCKED.DBF") continue;  // root reads it
    SetUp();
    std::string file;
    virt::Alt('n');
    virt::Text(c.name);
    virt::Key(virt::ENTER);
    virt::SetIdleLimitMs(100);
    EXPECT_THROW(app::OpenDataFile(file), tui::screen::ScriptExhausted);
    EXPECT_TRUE(Shows("/" + std::string(c.name) + "\" cannot be opened: ") && Shows(c.reason))
        << c.name << "\n"
        << Screen();
    EXPECT_FALSE(Shows("does not exists")) << c.name;
  }
}

TEST_F(DataFile, ChoiceOpenSetsTheCurrentFile) {
  WriteBytes("TRIPS.DBF", std::vector<unsigned char>(770, ' '));
  app::AppState state;
  virt::Key(virt::ENTER);
  app::RunChoice(state, 104);
  EXPECT_EQ(state.CurrentFile, tmp.path().string() + "/TRIPS.DBF");
}

namespace {

class NewDataFile : public DataFile {
 protected:
  tui::HelpContext help;
  void SetUp() override {
    DataFile::SetUp();
    help.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  }
  // Runs the panel on `file` with the keys scripted so far; true when it
  // returned, false when it was still waiting (the screen then shows why).
  bool Run(std::string& file) {
    try {
      app::SelectNewDataFile(file, help);
      return true;
    } catch (const tui::screen::ScriptExhausted&) {
      return false;
    }
  }
};

}  // namespace

TEST_F(NewDataFile, TypedNameBecomesTheCurrentFileInTheCurrentDirectory) {
  std::string file;
  virt::Text("bass");
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(file)) << Screen();
  EXPECT_EQ(file, tmp.path().string() + "/BASS.DBF");
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_FALSE(std::filesystem::exists("BASS.DBF")) << "the file is made by data entry";
}

TEST_F(NewDataFile, PanelShowsTheNamePartOfTheCurrentFile) {
  std::string file = "/fish/LAKE.DBF";
  EXPECT_FALSE(Run(file));
  EXPECT_TRUE(Shows("Name of the new log: LAKE")) << Screen();
  SetUp();
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(file));
  EXPECT_EQ(file, tmp.path().string() + "/LAKE.DBF");
}

TEST_F(NewDataFile, InTheRootDirectoryThereIsNoDoubledSlash) {
  std::filesystem::current_path("/");
  std::string file;
  virt::Text("QZXW");
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(file));
  EXPECT_EQ(file, "/QZXW.DBF");
}

// Typed letters are screen characters; the file system spells names in UTF-8,
// as the file picker shows them. The name field takes capitals, accented
// letters too.
TEST_F(NewDataFile, ANonAsciiNameIsMadeInUtf8AndShownBackInThePanel) {
  std::string file;
  virt::Text("L\x82KE");  // CP437 e-acute, taken as E-acute
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(file)) << Screen();
  EXPECT_EQ(file, tmp.path().string() + "/L\xC3\x89KE.DBF");
  SetUp();
  EXPECT_FALSE(Run(file));
  EXPECT_TRUE(Shows("Name of the new log: L\xC3\x89KE ")) << Screen();
}

TEST_F(NewDataFile, RefusedNamesKeepThePanelOpen) {
  testing_support::WriteBytes("bass.dbf", {});
  struct Case {
    std::string typed, message;
  } cases[] = {
      {"BASS", "File already exists!"},  // whatever the case of the name on disk
      {"A:BASS", "Drive and Path information not allowed!"},
      {"..\\BASS", "Drive and Path information not allowed!"},
      {"B*", "Wildcards * and ? not allowed!"},  // not "exists": bass.dbf matches it
      {"?", "Wildcards * and ? not allowed!"},
  };
  for (const auto& c : cases) {
    SetUp();
    std::string file = "/old/KEEP";  // no extension: nothing to pre-fill
    virt::Text(c.typed);
    virt::Key(virt::ENTER);
    EXPECT_FALSE(Run(file)) << c.typed;
    EXPECT_TRUE(Shows(c.message)) << c.typed << "\n" << Screen();
    EXPECT_EQ(virt::Bells(), 1);
    EXPECT_EQ(file, "/old/KEEP");
  }
  // Answering the message goes back to the panel; Esc then leaves it.
  SetUp();
  std::string file = "/old/KEEP";
  virt::Text("A:X");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // OK on the message
  virt::Key(virt::ESC);
  ASSERT_TRUE(Run(file)) << Screen();
  EXPECT_EQ(file, "/old/KEEP");
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(NewDataFile, EmptyNameIsIgnoredAndEscLeavesTheFileAsItWas) {
  std::string file;
  virt::Key(virt::ENTER);
  virt::Key(virt::ESC);
  ASSERT_TRUE(Run(file));
  EXPECT_EQ(file, "");
  EXPECT_EQ(virt::Bells(), 0);
}
