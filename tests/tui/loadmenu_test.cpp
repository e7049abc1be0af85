// Loading menus from the resource file: error codes, and damaged files that
// must load what they can without reading past the bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tui/menufile.h"
#include "tui/menustate.h"
#include "tui/resfile.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using tui::menufile::Item;
using tui::menufile::Menu;

// Builds a menu whose title takes help topic 100 and whose items take 101, 102 and so on in order.
// It writes to Items[0] directly, so it relies on a fresh Menu already holding an entry for the
// title.
Menu MakeMenu(const std::string& title, char hot, std::vector<std::string> items) {
  Menu m;
  m.Items[0] = Item{menufile::KIND_ITEM, 100, std::uint8_t(hot), title};
  int topic = 101;
  // The hot letter is the second character of the text, so each text needs a character in front of
  // it: " Open" gives 'O'. The second item of File, " Save", gets topic 102, which
  // ReadsBarSingleMenuAndColours checks.
  for (const std::string& text : items)
    m.Items.push_back(
        Item{menufile::KIND_ITEM, std::uint16_t(topic++), std::uint8_t(text[1]), text});
  m.Width = 12;
  return m;
}

// The bar and the colours are both resource 1 but in different sections, and the single menu is
// resource 2. The tests for absent resources depend on these numbers: there is no bar 2 and no
// single menu 1.
res::Bytes SampleFile() {
  res::ResourceImage image;
  image.Set(res::SECTION_MENU_BARS, 1,
            menufile::EncodeMenuBar(
                {MakeMenu("File", 'F', {" Open", " Save"}), MakeMenu("Edit", 'E', {" Cut"})}));
  image.Set(res::SECTION_MENUS, 2, menufile::EncodeSingleMenu(MakeMenu("More", 'M', {" One"})));
  image.Set(res::SECTION_COLOURS, 1, menufile::EncodeColours(menufile::Colours{}));
  res::Bytes out;
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_TRUE(res::BuildResourceFile(image, out, error)) << error;
  return out;
}

// The menu tables are shared by all tests in the process, so each LoadMenus test calls this first;
// otherwise counts left by an earlier load could satisfy its checks. The colours are not reset
// here.
void ClearMenus() {
  for (auto& m : detail::Menus().menus) m = Menu{};
  detail::Menus().barCount = 0;
  SetToolkitError(0);
}

// The name depends only on the process id, so a second call in the same process overwrites the
// first file. The caller removes the file when done with it.
std::string WriteTemp(const res::Bytes& bytes) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("creelbox_menu_" + std::to_string(::getpid()) + ".ovl"))
                         .string();
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
  // and the file is closed before the path is returned. Binary mode keeps the bytes unchanged on
  // every platform.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(LoadMenus, ReadsBarSingleMenuAndColours) {
  ClearMenus();
  std::string path = WriteTemp(SampleFile());
  // A last argument of 0 loads a whole menu bar, filling the slots from 1 up. A positive one, such
  // as the 12 below, loads a single menu into that slot.
  EXPECT_EQ(LoadMenus(path, 1, 0), 0);
  EXPECT_EQ(MenuBarCount(), 2);
  EXPECT_EQ(GetMenuEntry(1, 0).Text, "File");
  EXPECT_EQ(GetMenuEntry(1, 2).Text, " Save");
  EXPECT_EQ(GetMenuEntry(1, 2).HelpTopic, 102);
  EXPECT_EQ(MenuItemCount(2), 1);
  EXPECT_EQ(LoadMenus(path, 2, 12), 0);
  EXPECT_EQ(GetMenuEntry(12, 1).Text, " One");
  // Cleared first, so that the 0x70 expected below can only come from the file.
  detail::Menus().colours.BarAttr = 0;
  EXPECT_EQ(LoadMenuColours(path, 1), 0);
  EXPECT_EQ(detail::Menus().colours.BarAttr, 0x70);
  EXPECT_EQ(ToolkitError(), 0);
  std::remove(path.c_str());
}

TEST(LoadMenus, MissingFileIs53AndAbsentResourceIs63) {
  ClearMenus();
  EXPECT_EQ(LoadMenus("/nonexistent/DBFV1.OVL", 1, 0), 53);
  EXPECT_EQ(ToolkitError(), 53);
  std::string path = WriteTemp(SampleFile());
  EXPECT_EQ(LoadMenus(path, 2, 0), 63);   // no menu bar 2
  EXPECT_EQ(LoadMenus(path, 1, 3), 63);   // single menu 1 absent
  EXPECT_EQ(LoadMenus(path, 1, -2), 63);  // no section 4 items
  EXPECT_EQ(LoadMenuColours(path, 7), 63);
  EXPECT_EQ(ToolkitError(), 63);
  EXPECT_EQ(MenuBarCount(), 0);  // nothing was loaded
  EXPECT_EQ(GetMenuEntry(3, 0).Text, "");
  std::remove(path.c_str());
}

// Every way of damaging the file; none may crash or read past the buffer
// (the sanitizer build checks the second), and the result is what can be read.
TEST(LoadMenus, DamagedFiles) {
  // The cases patch bytes at fixed offsets, so they depend on the layout that BuildResourceFile
  // writes. SeekResource supplies the offsets that depend on content: body is where the bar's own
  // data starts, just after its skipped word.
  const res::Bytes good = SampleFile();
  std::size_t body = 0;
  ASSERT_EQ(res::SeekResource(good, res::SECTION_MENU_BARS, 1, body), 0);
  // The section count is the word at 84, and one two-byte count per section follows from 86. With
  // five sections the directory therefore starts at 96.
  std::size_t dir = 86 + 2 * 5;  // five sections
  std::size_t next = 0;
  ASSERT_EQ(res::SeekResource(good, res::SECTION_MENUS, 2, next), 0);
  std::size_t barEnd = next - 2;  // where the next resource's skipped word starts
  // The two counts are what must be in the tables after the failed load. A menu on which reading
  // breaks off still counts in barCount, so damage inside the first menu gives 1 menu with 0
  // items, while damage before any menu is reached gives 0 and 0.
  struct Case {
    const char* name;
    std::function<void(res::Bytes&)> damage;
    int error;
    int barCount;
    int firstMenuItems;
  };
  // Words are stored low byte first: FF 7F is 32767, and FF FF read as a signed number is -1. From
  // body come the menu count, then at body + 2 the item count of the first menu, and at body + 6
  // its title entry, whose text length is the word at body + 10. The cut at body + 8 thus falls
  // before that length.
  const std::vector<Case> cases = {
      {"empty file", [](res::Bytes& b) { b.clear(); }, 63, 0, 0},
      {"cut in the header", [](res::Bytes& b) { b.resize(85); }, 63, 0, 0},
      {"cut in the section counts", [](res::Bytes& b) { b.resize(88); }, 63, 0, 0},
      {"cut in the directory", [&](res::Bytes& b) { b.resize(dir + 1); }, 63, 0, 0},
      {"no sections",
       [](res::Bytes& b) {
         b[84] = 0;
         b[85] = 0;
       },
       63, 0, 0},
      {"directory points past the end",
       [&](res::Bytes& b) {
         b[dir] = 0xFF;
         b[dir + 1] = 0xFF; /* the bar: first entry */
       },
       63, 0, 0},
      {"section count huge",
       [](res::Bytes& b) {
         b[84] = 0xFF;
         b[85] = 0x7F;
       },
       63, 0, 0},
      {"cut inside the skipped word", [&](res::Bytes& b) { b.resize(body - 1); }, 63, 0, 0},
      {"cut before the menu count", [&](res::Bytes& b) { b.resize(body); }, 63, 0, 0},
      {"cut inside the first title", [&](res::Bytes& b) { b.resize(body + 8); }, 63, 1, 0},
      {"cut inside the first menu's items", [&](res::Bytes& b) { b.resize(body + 20); }, 63, 1, 0},
      {"negative menu count",
       [&](res::Bytes& b) {
         b[body] = 0xFF;
         b[body + 1] = 0xFF;
       },
       63, 0, 0},
      {"item count negative", [&](res::Bytes& b) { b[body + 3] = 0x80; }, 63, 1, 0},
      {"item count too large",
       [&](res::Bytes& b) {
         b[body + 2] = 0xFF;
         b[body + 3] = 0x7F;
       },
       63, 1, 0},
      {"text length past the end",
       [&](res::Bytes& b) {
         b[body + 2 + 4 + 4] = 0xFF;
         b[body + 2 + 4 + 5] = 0xFF;
       },
       63, 1, 0},
      {"menu count larger than the menus",
       [&](res::Bytes& b) {
         // The bar holds two menus but claims nine. Cutting at barEnd stops the reader from taking
         // the next resource's bytes for a third menu. File and Edit load in full, and the third
         // is counted before its data is found missing, hence 3 menus and 2 items in the first.
         b[body] = 9;
         b.resize(barEnd);
       },
       63, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMenus();
    // Each case damages its own copy, so the damage doesn't add up from one case to the next.
    res::Bytes bytes = good;
    c.damage(bytes);
    std::string path = WriteTemp(bytes);
    EXPECT_EQ(LoadMenus(path, 1, 0), c.error);
    EXPECT_EQ(MenuBarCount(), c.barCount);
    EXPECT_EQ(MenuItemCount(1), c.firstMenuItems);
    std::remove(path.c_str());
  }
}

// Counts above the limits are not an error: the load returns 0 and keeps what fits. This differs
// from a count the file has no bytes for, which gives 63 in DamagedFiles.
TEST(LoadMenus, CountsBeyondTheTablesAreCut) {
  ClearMenus();
  std::vector<Menu> menus;
  for (int m = 0; m < 12; ++m) {
    std::vector<std::string> items;
    for (int i = 0; i < 25; ++i) items.push_back(" Item");
    menus.push_back(MakeMenu("T", 'T', items));
  }
  menus[0].Width = 300;
  res::ResourceImage image;
  image.Set(res::SECTION_MENU_BARS, 1, menufile::EncodeMenuBar(menus));
  res::Bytes bytes;
  std::string error;
  ASSERT_TRUE(res::BuildResourceFile(image, bytes, error));
  EXPECT_EQ(detail::LoadMenusFrom(bytes, 1, 0), 0);
  EXPECT_EQ(MenuBarCount(), MENU_BAR_MAX);
  EXPECT_EQ(MenuItemCount(1), MENU_MAX_ITEMS);
  // A pull-down is four columns wider than its items, for a border and a space on each side, so 76
  // + 4 fills the 80 columns exactly and the 300 set above is cut to that.
  EXPECT_EQ(MenuItemWidth(1), 76);                     // the window must fit 80 columns
  EXPECT_EQ(detail::LoadMenusFrom(bytes, 1, 16), 63);  // no such slot
}

TEST(SeekResource, ResourceZeroIsTheWholeFileAndHeaderWordIsReturned) {
  res::Bytes file = SampleFile();
  // Starts at a value that can't be the answer, so the 0 expected below shows that SeekResource
  // wrote it.
  std::size_t body = 99;
  std::uint16_t word = 0;
  EXPECT_EQ(res::SeekResource(file, 2, 0, body, &word), 0);
  EXPECT_EQ(body, 0u);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(res::SeekResource(file, 6, 1, body), 63);  // fewer sections
  EXPECT_EQ(res::SeekResource(file, 1, 1, body), 63);  // empty forms section
}

}  // namespace
