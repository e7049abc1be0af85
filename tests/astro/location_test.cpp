// Choosing the fishing spot: the location file, the list and its buttons,
// and the location list the build writes.
#include "astro/location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/dialogs.h"
#include "app/tempdir.h"
#include "support/screen_test.h"
#include "tui/screen.h"

namespace virt = tui::virt;
using testing_support::Label;
using testing_support::ScreenTest;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// One line of the location file: 56 characters and CR LF.
std::string Place(const std::string& name, const std::string& state, const std::string& lat,
                  const std::string& lon) {
  // Cuts as well as fills, so a field always gets its exact width.
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  // 20 + 2 + 10 + 6 + 9 + 6 + 3 makes 56 characters, and CR LF makes 58. The state is not padded
  // and must have two letters, or the coordinates leave offsets 32 and 47.
  return pad(name, 20) + state + std::string(10, ' ') + pad(lat, 6) + std::string(9, ' ') +
         pad(lon, 6) + "   \r\n";
}

const std::string ALBANY = Place("Albany", "NY", "42.65", "73.76");
const std::string CHICAGO = Place("Chicago", "IL", "41.85", "87.65");
const std::string DULUTH = Place("Duluth", "MN", "46.78", "92.11");

// What the current location keeps of a line.
std::string Kept(const std::string& line) {
  // The first 54 characters reach past the longitude, which ends at offset 52; the blanks after it
  // are trimmed.
  std::string s = line.substr(0, 54);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Starts each case with three places on file and the third, Duluth, as the current one. Choosing
// Albany or Chicago thus shows as a change, and leaving the list must bring back Duluth.
class Location : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::remove("DBFV2.OVL");  // a pipe left by a case before would not be written
    WriteText("DBFV2.OVL", ALBANY + CHICAGO + DULUTH);
    state.LocationFile = "DBFV2.OVL";
    state.CurrentLocation = Kept(DULUTH);
  }
  TempDir dir;
  app::AppState state;
};

}  // namespace

// The number of places comes from the size of the file, while the text of each is read line by
// line. The two agree only when each line has 58 bytes, and the cases cover what happens when they
// do not.
TEST(LocationFile, CountIsTheLengthOver58) {
  const std::string three = ALBANY + CHICAGO + DULUTH;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> places;
  } cases[] = {
      {"three lines", three, {ALBANY.substr(0, 56), CHICAGO.substr(0, 56), DULUTH.substr(0, 56)}},
      {"175 bytes: the remainder is ignored",
       three + "x",
       {ALBANY.substr(0, 56), CHICAGO.substr(0, 56), DULUTH.substr(0, 56)}},
      {"57 bytes: no place", ALBANY.substr(0, 57), {}},
      {"leading blanks are dropped", "  " + ALBANY.substr(0, 54) + "\r\n", {ALBANY.substr(0, 54)}},
      {"a short line shifts the rest",
       "Short\r\n" + ALBANY + CHICAGO.substr(0, 51),
       {"Short", ALBANY.substr(0, 56)}},
      {"lines ended by LF alone",
       ALBANY.substr(0, 56) + "\n" + CHICAGO.substr(0, 56) + "\n\n\n",
       {ALBANY.substr(0, 56), CHICAGO.substr(0, 56)}},
  };
  // The short line shows the effect: 7 + 58 + 51 bytes are 116, which is two places, so "Short"
  // and Albany are read and the rest of Chicago is dropped. The LF case also has 116 bytes, 57 +
  // 57 + 2.
  for (const Case& c : cases) EXPECT_EQ(astro::ParseLocationList(c.bytes), c.places) << c.what;
}

// The full bar is 62 half cells. Half of the list, 2523 places, gives 31, and 564 places give 6
// although their share is 6.9, so a part of a half cell is not drawn.
TEST(LocationFile, TheLoadingBarGrowsPast565PlacesToItsEnd) {
  const std::size_t length = 5046 * 58;  // the shipped list
  struct Case {
    std::size_t read;
    int halfCells;
  } cases[] = {{0, 0}, {1, 0}, {564, 6}, {565, 6}, {566, 6}, {2523, 31}, {5046, 62}};
  for (const Case& c : cases)
    EXPECT_EQ(astro::LoadingBarHalfCells(c.read, length), c.halfCells) << c.read;
  EXPECT_EQ(astro::LoadingBarHalfCells(1, 58), 58);  // a file of one place: a step of 1
  // More places than the length allows must not push the bar past its end.
  EXPECT_EQ(astro::LoadingBarHalfCells(1000000, 58), 62);
}

// The place being replaced moves to the front of the three recent ones, an older copy of it is
// taken out, and the newly chosen place leaves the list. With A current and B, A, C recent,
// choosing D gives A, B, C.
TEST(RecentLocations, TheReplacedPlaceGoesToTheFrontOnce) {
  struct Case {
    const char* what;
    std::string current;
    std::array<std::string, 3> recent;
    std::string chosen;
    std::string nowCurrent;
    std::array<std::string, 3> nowRecent;
  } cases[] = {
      {"first choice: nothing to remember", "", {}, "A", "A", {}},
      {"the old one goes first", "A", {"B", "C", ""}, "D", "D", {"A", "B", "C"}},
      {"the oldest drops off", "A", {"B", "C", "E"}, "D", "D", {"A", "B", "C"}},
      {"no duplicates", "A", {"B", "A", "C"}, "D", "D", {"A", "B", "C"}},
      {"the new one leaves the recent ones", "A", {"B", "C", ""}, "B", "B", {"A", "C", ""}},
      {"the same again changes nothing", "A", {"B", "", ""}, "A   ", "A", {"B", "", ""}},
      {"cleared: the old one is remembered", "A", {"B", "", ""}, "", "", {"A", "B", ""}},
      {"54 characters kept", "", {}, std::string(60, 'x'), std::string(54, 'x'), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new state for each case, so no recent place carries over from the one before.
    app::AppState state;
    state.CurrentLocation = c.current;
    state.RecentLocations = c.recent;
    astro::SetCurrentLocation(state, c.chosen);
    EXPECT_EQ(state.CurrentLocation, c.nowCurrent);
    EXPECT_EQ(state.RecentLocations, c.nowRecent);
  }
}

TEST_F(Location, ThePlacesAreListedUnderTheHeading) {
  // No key is queued, so the list is drawn, asks for its first key and throws, which leaves it on
  // the screen to be read.
  EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
  const std::string dump = virt::ScreenDump();
  EXPECT_NE(dump.find(" City             State        Latitude       Longitude"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Chicago             IL          41.85          87.65"), std::string::npos);
  EXPECT_NE(dump.find("< Ok >"), std::string::npos);
  EXPECT_NE(dump.find("< Cancel >"), std::string::npos);
  EXPECT_NE(dump.find("< Help >"), std::string::npos);
}

TEST_F(Location, KeysDecideTheLocation) {
  struct Case {
    const char* what;
    // "D" Down, "W"/"U" wheel down/up, "E" Enter, "X" Esc, "A.." Alt, else text
    std::vector<std::string> keys;
    std::string location;
    int bells;
  } cases[] = {
      {"Down Enter takes the first place", {"D", "E"}, Kept(ALBANY), 0},
      {"Down Down Alt+O takes the second", {"D", "D", "Ao"}, Kept(CHICAGO), 0},
      {"the wheel moves the highlight", {"W", "W", "W", "U", "E"}, Kept(CHICAGO), 0},
      {"typing finds a place", {"chi", "E"}, Kept(CHICAGO), 0},
      {"Esc after moving keeps the old place", {"D", "D", "X"}, Kept(DULUTH), 0},
      {"Cancel keeps it", {"D", "Ac"}, Kept(DULUTH), 0},
      {"Ok without a place clears it", {"E", "E"}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts Duluth back as the current place, which the cases that keep the old one rely on.
    SetUp();
    for (const std::string& k : c.keys) {
      if (k == "D")
        virt::ExtKey(virt::DOWN);
      else if (k == "W" || k == "U")
        virt::Wheel(k == "U");
      else if (k == "E")
        virt::Key(virt::ENTER);
      else if (k == "X")
        virt::Key(virt::ESC);
      else if (k[0] == 'A')
        virt::Alt(k[1]);
      else
        virt::Text(k);
    }
    // Each script must close the list by itself; one key too few throws here. Nothing is
    // highlighted at the start, so the first Down lands on the first place, and Enter alone is Ok
    // without a choice, whose message takes the second Enter.
    astro::ChooseLocation(state);
    EXPECT_EQ(state.CurrentLocation, c.location);
    EXPECT_EQ(virt::Bells(), c.bells);
    // A key left over would mean that the list closed too early.
    EXPECT_EQ(virt::Pending(), 0u);
    EXPECT_EQ(tui::StackDepth(), 0);
    EXPECT_TRUE(tui::FormList(1).empty());
  }
}

TEST_F(Location, F1AndHelpShowTheTopic) {
  tui::HelpContext help;
  help.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  // The library is set outside the state, so the test hands in an empty context at the end to keep
  // it from later tests.
  app::SetHelpTopicLibrary(help);
  for (bool f1 : {true, false}) {
    SCOPED_TRACE(f1 ? "F1" : "Alt+H");
    SetUp();
    if (f1)
      virt::ExtKey(virt::F1);
    else
      virt::Alt('h');
    EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
    const std::string dump = virt::ScreenDump();
    EXPECT_NE(dump.find("Choosing a fishing spot"), std::string::npos) << dump;
  }
  // Leaving the help goes back to the list, where Esc keeps the place.
  SetUp();
  virt::ExtKey(virt::F1);
  // The first Esc closes the help only. If it closed the list too, Down and the second Esc would
  // stay pending.
  virt::Key(virt::ESC);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ESC);
  astro::ChooseLocation(state);
  EXPECT_EQ(state.CurrentLocation, Kept(DULUTH));
  EXPECT_EQ(virt::Pending(), 0u);
  app::SetHelpTopicLibrary(tui::HelpContext{});
}

TEST_F(Location, OkWithoutAPlaceSaysSo) {
  virt::Key(virt::ENTER);
  EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
  EXPECT_NE(virt::ScreenDump().find("No Location Selected"), std::string::npos);
  // The place is already cleared while the message is still up, and the old one has moved to the
  // recent places.
  EXPECT_EQ(state.CurrentLocation, "");
  EXPECT_EQ(state.RecentLocations[0], Kept(DULUTH));
}

TEST_F(Location, AFileThatCannotBeReadKeepsTheLocation) {
  struct Case {
    const char* what;
    std::string file;
    const char* says;
  } cases[] = {
      {"missing", "", "cannot find its file DBFV2.OVL. It looked in:"},
      {"a pipe", "pipe", "cannot read its file DBFV2.OVL: it is not an ordinary file"},
      {"no whole line", "Albany", "holds no places"},
  };
  // A fresh screen and the location list the case names.
  auto prepare = [&](const Case& c) {
    SetUp();
    // SetUp has just written a good list, which must go before the case puts its own file, or
    // none, in its place.
    std::remove("DBFV2.OVL");
    // Opening a pipe for reading waits for a writer, and there is none here, so the kind of file
    // has to be found out before it is opened.
    if (c.file == "pipe")
      ASSERT_EQ(mkfifo("DBFV2.OVL", 0600), 0);
    else if (!c.file.empty())
      WriteText("DBFV2.OVL", c.file);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(c));
    // This Enter answers the message; the list itself never opens, so no other key is needed.
    virt::Key(virt::ENTER);
    astro::ChooseLocation(state);
    EXPECT_EQ(state.CurrentLocation, Kept(DULUTH));
    EXPECT_EQ(virt::Bells(), 1);
    EXPECT_EQ(virt::Pending(), 0u);
    EXPECT_EQ(tui::StackDepth(), 0);
  }
  // What the message says, seen before it is answered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(prepare(c));
    // Without a key the message stays up and its text can be read.
    EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
    EXPECT_NE(virt::ScreenDump().find(c.says), std::string::npos) << virt::ScreenDump();
  }
}

// The list the build writes from the place data.
TEST(BuiltLocationFile, PlacesAreWholeSortedAndUniqueWithinTheirState) {
  // Binary mode keeps CR LF as two bytes, on which the record size of 58 depends.
  std::ifstream in(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  ASSERT_EQ(bytes.size() % 58, 0u);
  const std::vector<std::string> places = astro::ParseLocationList(bytes);
  EXPECT_GT(places.size(), 4900u);
  std::set<std::string> seen;
  std::string previous;
  std::map<std::string, int> perState;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Cuts the record by its offset, independently of the parser. Comparing both shows that no
    // short line has shifted the places after it.
    const std::string raw = bytes.substr(i * 58, 58);
    SCOPED_TRACE(raw);
    ASSERT_EQ(raw.substr(56), "\r\n");
    ASSERT_EQ(places[i], raw.substr(0, 56));  // no leading blanks, whole lines
    EXPECT_EQ(raw.find_first_of(",\""), std::string::npos);
    const std::string name = raw.substr(0, 20), state = raw.substr(20, 2);
    EXPECT_NE(name[0], ' ');
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(state[0])) &&
                std::isupper(static_cast<unsigned char>(state[1])));
    // Name and state are joined for both the duplicate and the order check. The name keeps its
    // padding to 20 characters, so the state decides only between equal names, and upper case
    // makes the order ignore case.
    std::string upper = name;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(seen.insert(upper + state).second) << "twice in its state";
    EXPECT_LE(previous, upper + state) << "out of order";
    previous = upper + state;
    ++perState[state];
    EXPECT_EQ(raw.substr(22, 10), std::string(10, ' '));
    EXPECT_EQ(raw.substr(38, 9), std::string(9, ' '));
    // Latitude at offset 32 and longitude at 47, each with its permitted range. The longitudes are
    // west and carry no sign.
    for (auto [at, low, high] : {std::tuple{32, 17.0, 72.0}, std::tuple{47, 64.0, 180.0}}) {
      const std::string field = raw.substr(std::size_t(at), 6);
      char* end = nullptr;
      const double v = std::strtod(field.c_str(), &end);
      // strtod leaves the end pointer at the start when it finds no number, and the 0 it returns
      // would not say so.
      EXPECT_NE(end, field.c_str()) << "no number at " << at + 1;
      EXPECT_TRUE(v >= low && v <= high) << v;
    }
  }
  EXPECT_EQ(perState.size(), 51u);  // the states and the District of Columbia
  const std::string chicago = Place("Chicago", "IL", "41.85", "87.65").substr(0, 56);
  EXPECT_TRUE(std::find(places.begin(), places.end(), chicago) != places.end());
}

// Rows 5, 6 and 7 hold the first three places, and row 22 holds the buttons. A second click on the
// same place takes it without Enter.
TEST_F(Location, AClickPicksAPlace) {
  // The list's first line lies on screen row 5 (window from row 2, list box
  // from its row 2 with a frame), its text from column 11.
  struct Case {
    const char* what;
    std::vector<int> rows;  // clicks on these screen rows, then Enter unless 0
    bool enter;
    std::string location;
  } cases[] = {
      {"a click on the second place, then Enter", {6}, true, Kept(CHICAGO)},
      {"two clicks on the third place take it", {7, 7}, false, Kept(DULUTH)},
      {"a click on the first, then Ok", {5, 22}, false, Kept(ALBANY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // More places than the list shows, so that it has its scroll bar.
    std::string many = ALBANY + CHICAGO + DULUTH;
    for (int i = 0; i < 40; ++i) many += Place(Label("Zeta ", i), "WI", "44.00", "88.00");
    WriteText("DBFV2.OVL", many);
    // Duluth is the expected result of one case and also what SetUp puts in, so it is cleared here
    // to make sure that the clicks chose it.
    state.CurrentLocation = "";
    for (int r : c.rows) virt::Click(r, r == 22 ? 13 : 12);
    if (c.enter) virt::Key(virt::ENTER);
    astro::ChooseLocation(state);
    EXPECT_EQ(state.CurrentLocation, c.location);
    EXPECT_EQ(virt::Pending(), 0u);
  }
}
