// Menu sources: menu bars, pop-up menus and the menu colours.
//
//   menubar 1                                   menu-bar resource 1
//     menu 1 "File" hot F topic 1100            title of menu 1 (optional: width 30)
//       1 item      " Enter new trips"   hot E topic 1101 command LogNewTrips
//       2 checked   " Beep on save"      hot B topic 1102
//       3 inactive  " Not ready yet"           topic 1103
//       4 separator
//       5 shaded
//       6 blank
//   popup 2                                     single-menu resource 2
//     title "Documents" hot D topic 1700
//       1 item " Tide tables" hot T topic 1701
//   colours 1                                   colour resource 1
//     bar  black on light-grey                  or a number: bar 0x70
//     pull-border 1
//
// Menus and items are numbered in order from 1, so the choice code (menu x 100
// + item) can be read off the source. A hot letter must occur in its text.
// The width is the longest item text unless given. An item of a menu bar
// names its command ("command LogNewTrips"); the names are not stored, they
// make the program's list of commands (MenuCommands).
#include <algorithm>
#include <cctype>
#include <map>

#include "source.h"
#include "tui/menufile.h"
#include "tui/tui_menu.h"

namespace rescomp {

using tui::menufile::Colours;
using tui::menufile::Item;
using tui::menufile::Menu;

namespace {

// A capital first and then only letters and digits, so LogNewTrips passes while logTrips and
// Log_Trips fail. The casts matter because isalnum and isupper are undefined for a negative char.
bool IsCommandName(const std::string& name) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), alnum);
}

// What ParseOptions collects from one title or item line. An option that is not given keeps its
// default, and one given twice keeps the later value.
struct Options {
  bool hasHot = false;
  char hot = 0;
  long topic = 0;
  // -1 means no width was given, which FinishMenu later replaces by the longest item text; 0 is a
  // width the source can ask for.
  long width = -1;
  std::string command;
};

// Where options may stand: a title may give a width, a menu-bar item a command.
enum class OptionsOf { Title, BarItem, PopupItem };

// Whether the hot letter appears in the text, in either case.
bool HasLetter(const std::string& text, char hot) {
  auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
  return std::any_of(text.begin(), text.end(), [&](char c) { return upper(c) == upper(hot); });
}

// Reads "hot X", "topic N" and (where they may stand) "width N" and
// "command Name" from word `from` on.
bool ParseOptions(const Block& block, const Line& line, std::size_t from, OptionsOf of,
                  Options& options, Diagnostics& diag) {
  // Options come as pairs of key and value, hence the step of two. The first bad pair ends the
  // line, so a line reports at most one option error.
  for (std::size_t i = from; i < line.words.size(); i += 2) {
    const Word& key = line.words[i];
    // A key left alone at the end has no value; this test must come before words[i + 1] is read.
    if (i + 1 >= line.words.size()) {
      diag.Error(block, line, "\"" + key.text + "\" needs a value");
      return false;
    }
    const Word& value = line.words[i + 1];
    if (!key.quoted && key.text == "hot") {
      if (value.text.size() != 1) {
        diag.Error(block, line, "hot needs one letter");
        return false;
      }
      options.hasHot = true;
      options.hot = value.text[0];
    } else if (!key.quoted && key.text == "topic") {
      if (!ParseNumber(value.text, 65535, options.topic)) {
        diag.Error(block, line, "topic needs a number 0..65535");
        return false;
      }
    } else if (!key.quoted && of == OptionsOf::BarItem && key.text == "command") {
      if (value.quoted || !IsCommandName(value.text)) {
        diag.Error(block, line, "command needs a name of letters and digits, a capital first");
        return false;
      }
      options.command = value.text;
    } else if (!key.quoted && of == OptionsOf::Title && key.text == "width") {
      if (!ParseNumber(value.text, 76, options.width)) {
        diag.Error(block, line, "width needs a number 0..76");
        return false;
      }
    } else {
      diag.Error(block, line, "unexpected \"" + key.text + "\"");
      return false;
    }
  }
  return true;
}

// A title line: <keyword> [<number>] "Text" options.
bool ParseTitle(const Block& block, const Line& line, std::size_t textAt, Menu& menu,
                Diagnostics& diag) {
  if (line.words.size() <= textAt || !line.words[textAt].quoted) {
    diag.Error(block, line, "the title needs its text in quotes");
    return false;
  }
  Options options;
  if (!ParseOptions(block, line, textAt + 1, OptionsOf::Title, options, diag)) return false;
  // Items[0] holds the title and must already exist in a new Menu; the items proper follow from
  // index 1.
  Item& title = menu.Items[0];
  title.Kind = tui::menufile::KIND_ITEM;
  title.Text = line.words[textAt].text;
  title.HelpTopic = std::uint16_t(options.topic);
  menu.Width = int(options.width);
  // A title may go without a hot letter here; CompileMenuBar adds the demand for one, CompilePopup
  // does not.
  if (options.hasHot) {
    if (!HasLetter(title.Text, options.hot)) {
      diag.Error(block, line, std::string("hot letter ") + options.hot + " is not in the title");
      return false;
    }
    title.HotLetter = std::uint8_t(options.hot);
  }
  return true;
}

// Appending to the menu is the last step, so a line that fails leaves the menu unchanged and the
// same item number is still expected on the next line.
bool ParseItem(const Block& block, const Line& line, OptionsOf of, Menu& menu, Diagnostics& diag) {
  long number = 0;
  // The title fills slot 0, so the size is the next item's number: a new menu has size 1 and
  // expects item 1, and after two items it expects item 3.
  int expected = int(menu.Items.size());
  if (line.words[0].quoted || !ParseNumber(line.words[0].text, 99, number) || number != expected) {
    diag.Error(block, line, "expected item " + std::to_string(expected));
    return false;
  }
  if (number > tui::MENU_MAX_ITEMS) {
    diag.Error(block, line,
               "a menu holds at most " + std::to_string(tui::MENU_MAX_ITEMS) + " items");
    return false;
  }
  if (line.words.size() < 2) {
    diag.Error(block, line, "the item needs a kind");
    return false;
  }
  static const std::map<std::string, std::uint8_t> kinds = {
      {"item", tui::menufile::KIND_ITEM},         {"checked", tui::menufile::KIND_CHECKED},
      {"inactive", tui::menufile::KIND_INACTIVE}, {"separator", tui::menufile::KIND_SEPARATOR},
      {"shaded", tui::menufile::KIND_SHADED},     {"blank", tui::menufile::KIND_BLANK}};
  auto kind = kinds.find(line.words[1].text);
  if (line.words[1].quoted || kind == kinds.end()) {
    diag.Error(block, line,
               "unknown item kind \"" + line.words[1].text +
                   "\" (item, checked, inactive, separator, shaded, blank)");
    return false;
  }
  Item item;
  item.Kind = kind->second;
  std::size_t next = 2;
  // Selectable kinds and inactive items carry a quoted text, and their options start at word 3.
  // The other kinds have no text, and their options start at word 2.
  bool hasText = tui::menufile::Selectable(item.Kind) || item.Kind == tui::menufile::KIND_INACTIVE;
  if (hasText) {
    if (line.words.size() <= 2 || !line.words[2].quoted) {
      diag.Error(block, line, "the item needs its text in quotes");
      return false;
    }
    item.Text = line.words[2].text;
    next = 3;
  }
  Options options;
  if (!ParseOptions(block, line, next, of, options, diag)) return false;
  item.HelpTopic = std::uint16_t(options.topic);
  // On a kind without text any hot letter is an error, since HasLetter finds nothing in an empty
  // text.
  if (options.hasHot) {
    if (!HasLetter(item.Text, options.hot)) {
      diag.Error(block, line, std::string("hot letter ") + options.hot + " is not in the text");
      return false;
    }
    item.HotLetter = std::uint8_t(options.hot);
  } else if (tui::menufile::Selectable(item.Kind)) {
    diag.Error(block, line, "a selectable item needs a hot letter");
    return false;
  }
  menu.Items.push_back(std::move(item));
  return true;
}

// The width the items need: each text fits in width + 1 cells.
bool FinishMenu(const Block& block, const Line& titleLine, Menu& menu, Diagnostics& diag) {
  int longest = 0;
  for (std::size_t i = 1; i < menu.Items.size(); ++i)
    longest = std::max(longest, int(menu.Items[i].Text.size()));
  // Without a given width the longest text sets it, up to 76. A longest text of 77 gives width 76
  // and still passes, since width + 1 cells are allowed; 78 fails below. With width 30 given, 31
  // characters pass and 32 fail.
  if (menu.Width < 0) menu.Width = std::min(longest, 76);
  if (longest > menu.Width + 1) {
    diag.Error(
        block, titleLine,
        "an item text is longer than the menu's width " + std::to_string(menu.Width) + " allows");
    return false;
  }
  return true;
}

}  // namespace

// Each "menu" line opens a menu, and the lines after it become its items. Parsing goes on after an
// error so that one run can report several, but ok remembers the failure and the bar is put into
// the image only if nothing failed.
void CompileMenuBar(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag) {
  int resource = BlockResourceNumber(block, diag);
  if (resource == 0 || !ClaimResource(block, tui::res::SECTION_MENU_BARS, resource, image, diag))
    return;
  std::vector<Menu> menus;
  // The title line of the menu now being filled, or null when no menu is open. It points into
  // block.lines, which does not change here.
  const Line* titleLine = nullptr;
  bool ok = true;
  auto finish = [&]() {
    // FinishMenu stands left of the && so that it still runs, and reports, after an earlier error.
    if (titleLine) ok = FinishMenu(block, *titleLine, menus.back(), diag) && ok;
  };
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    const Line& line = block.lines[i];
    if (!line.words[0].quoted && line.words[0].text == "menu") {
      // A new menu line closes the menu before it, whose width can be settled only now that all
      // its items are known.
      finish();
      long number = 0;
      int expected = int(menus.size()) + 1;
      if (line.words.size() < 2 || !ParseNumber(line.words[1].text, 99, number) ||
          number != expected) {
        diag.Error(block, line, "expected menu " + std::to_string(expected));
        ok = false;
        // With no menu open, the items under a rejected line are not added to the previous menu,
        // and that menu is not finished a second time.
        titleLine = nullptr;
        continue;
      }
      if (expected > tui::MENU_BAR_MAX) {
        diag.Error(block, line,
                   "a menu bar holds at most " + std::to_string(tui::MENU_BAR_MAX) + " menus");
        ok = false;
        titleLine = nullptr;
        continue;
      }
      // The menu stays in the list even if its title fails, so its items are still checked and the
      // next menu line is held to the right number.
      menus.emplace_back();
      titleLine = &line;
      if (!ParseTitle(block, line, 2, menus.back(), diag)) ok = false;
      if (!menus.back().Items[0].HotLetter) {
        diag.Error(block, line, "a menu title needs a hot letter");
        ok = false;
      }
    } else if (!titleLine) {
      diag.Error(block, line, "an item before the first \"menu\" line");
      ok = false;
    } else if (!ParseItem(block, line, OptionsOf::BarItem, menus.back(), diag)) {
      ok = false;
    }
  }
  finish();
  // Titles start at column 3, two blanks apart, and must fit row 1.
  int end = 1;
  // end is the column just after the last title. File and Edit give 1 + 6 + 6 = 13, with File in
  // columns 3 to 6 and Edit in 9 to 12; the last title may thus end in column 79 at most.
  for (const Menu& m : menus) end += int(m.Items[0].Text.size()) + 2;
  if (end > 80) {
    diag.Error(block, block.lines[0], "the titles do not fit the 80 columns of the bar");
    ok = false;
  }
  if (ok) image.Set(tui::res::SECTION_MENU_BARS, resource, tui::menufile::EncodeMenuBar(menus));
}

// Works like CompileMenuBar but for a single menu: the title line has no number and must come
// before the items. Only a menu without errors reaches the image.
void CompilePopup(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag) {
  int resource = BlockResourceNumber(block, diag);
  if (resource == 0 || !ClaimResource(block, tui::res::SECTION_MENUS, resource, image, diag))
    return;
  Menu menu;
  const Line* titleLine = nullptr;
  bool ok = true;
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    const Line& line = block.lines[i];
    if (!line.words[0].quoted && line.words[0].text == "title") {
      // A second title is reported and skipped, so it cannot overwrite the text or width of the
      // first.
      if (titleLine) {
        diag.Error(block, line, "a second title");
        ok = false;
        continue;
      }
      titleLine = &line;
      if (!ParseTitle(block, line, 1, menu, diag)) ok = false;
    } else if (!titleLine) {
      diag.Error(block, line, "the pop-up needs its \"title\" line first");
      ok = false;
    } else if (!ParseItem(block, line, OptionsOf::PopupItem, menu, diag)) {
      ok = false;
    }
  }
  // The return is needed because FinishMenu below takes the title line to place its error.
  if (!titleLine) {
    diag.Error(block, block.lines[0], "the pop-up has no title line");
    return;
  }
  ok = FinishMenu(block, *titleLine, menu, diag) && ok;
  if (ok) image.Set(tui::res::SECTION_MENUS, resource, tui::menufile::EncodeSingleMenu(menu));
}

namespace {

// The position in the table is the colour number, in the order of the PC text-mode colours, so the
// order must stay as it is. brown gives 6, white 15, and an unknown name -1.
int ColourNumber(const std::string& name) {
  static const char* names[16] = {"black",     "blue",          "green",       "cyan",
                                  "red",       "magenta",       "brown",       "light-grey",
                                  "dark-grey", "light-blue",    "light-green", "light-cyan",
                                  "light-red", "light-magenta", "yellow",      "white"};
  for (int i = 0; i < 16; ++i)
    if (name == names[i]) return i;
  return -1;
}

}  // namespace

// Settings that the block leaves out keep the values a new Colours starts with, and a setting
// given twice keeps the later one. The record is stored only if no line failed.
void CompileColours(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag) {
  int resource = BlockResourceNumber(block, diag);
  if (resource == 0 || !ClaimResource(block, tui::res::SECTION_COLOURS, resource, image, diag))
    return;
  Colours c;
  // Ties a setting's name to its word in c. attribute marks the words that also accept a pair of
  // colour names; the border and shadow settings take only a number.
  struct Field {
    const char* name;
    std::uint16_t* word;
    bool attribute;
  };
  const Field fields[] = {
      {"bar", &c.BarAttr, true},
      {"title-highlight", &c.TitleHighlightAttr, true},
      {"title-hot", &c.TitleHotAttr, true},
      {"pull-text", &c.PullTextAttr, true},
      {"pull-highlight", &c.PullHighlightAttr, true},
      {"pull-hot", &c.PullHotAttr, true},
      {"pull-separator", &c.PullSeparatorAttr, true},
      {"pull-pointer", &c.PullPointerAttr, true},
      {"popup-text", &c.PopTextAttr, true},
      {"popup-highlight", &c.PopHighlightAttr, true},
      {"popup-hot", &c.PopHotAttr, true},
      {"popup-separator", &c.PopSeparatorAttr, true},
      {"popup-pointer", &c.PopPointerAttr, true},
      {"pull-border", &c.PullBorder, false},
      {"pull-shadow", &c.PullShadow, false},
      {"popup-border", &c.PopBorder, false},
      {"popup-shadow", &c.PopShadow, false},
  };
  bool ok = true;
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    const Line& line = block.lines[i];
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (!line.words[0].quoted && line.words[0].text == f.name) field = &f;
    if (!field) {
      diag.Error(block, line, "unknown colour setting \"" + line.words[0].text + "\"");
      ok = false;
      continue;
    }
    long value = 0;
    // The number form serves every setting. The named form puts the background in the high four
    // bits: black on light-grey is 7 * 16 + 0 = 112, or 0x70, and white on blue is 1 * 16 + 15 =
    // 31, or 0x1F. By name only colours 0 to 7 may be a background, so the result stays below 128.
    if (line.words.size() == 2 && ParseNumber(line.words[1].text, 65535, value)) {
      *field->word = std::uint16_t(value);
    } else if (field->attribute && line.words.size() == 4 && line.words[2].text == "on" &&
               ColourNumber(line.words[1].text) >= 0 && ColourNumber(line.words[3].text) >= 0 &&
               ColourNumber(line.words[3].text) < 8) {
      *field->word =
          std::uint16_t(ColourNumber(line.words[3].text) * 16 + ColourNumber(line.words[1].text));
    } else {
      diag.Error(block, line,
                 std::string(field->name) +
                     (field->attribute ? " needs a number or \"<colour> on <dark colour>\""
                                       : " needs a number"));
      ok = false;
    }
  }
  if (ok) image.Set(tui::res::SECTION_COLOURS, resource, tui::menufile::EncodeColours(c));
}

}  // namespace rescomp
