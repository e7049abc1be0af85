// Compiling the screen and help library's sources (format in help_source.h).
#include "help_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "source.h"
#include "tui/cp437.h"
#include "tui/screen.h"
#include "tui/tui.h"

namespace rescomp {
namespace {

using tui::detail::HelpTopicRecord;

// Adds file and line to each message. It refers to the caller's error list, so it must not outlive
// that list.
struct Source {
  std::string file;
  std::vector<std::string>& errors;
  void Error(int line, const std::string& message) {
    errors.push_back(file + ":" + std::to_string(line) + ": " + message);
  }
};

// Splits a line at blanks, tabs and carriage returns. An empty result with no error means a blank
// or comment line; an unclosed quote gives an empty result with the error set, so callers have to
// look at both.
std::vector<std::string> SplitWords(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A comment starts only where a word could start; in "a#b" the sign is part of the word.
      break;
    } else if (c == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "the quote is not closed";
        return {};
      }
      // The opening quote stays on the word as a mark, so a caller can tell "TEXT" in quotes from
      // a bare word; the closing one is dropped.
      words.push_back("\"" + std::string(line.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      words.emplace_back(line.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for the negative values a plain char may hold.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const std::map<std::string, int>& ColourNames() {
  static const std::map<std::string, int> names = {
      {"black", 0},      {"blue", 1},      {"green", 2},         {"cyan", 3},
      {"red", 4},        {"magenta", 5},   {"brown", 6},         {"lightgrey", 7},
      {"grey", 7},       {"darkgrey", 8},  {"lightblue", 9},     {"lightgreen", 10},
      {"lightcyan", 11}, {"lightred", 12}, {"lightmagenta", 13}, {"yellow", 14},
      {"white", 15},
  };
  return names;
}

// "FG on BG [blink]" or a number; words from `first` on.
bool Attribute(const std::vector<std::string>& w, std::size_t first, int& attr,
               std::string& error) {
  // The caller makes sure w has at least `first` words, or this unsigned subtraction would wrap.
  // No words left gives 0, which ends in the error below.
  const std::size_t n = w.size() - first;
  long number = 0;
  if (n == 1 && ParseNumber(w[first], 255, number)) {
    attr = int(number);
    return true;
  }
  const auto& names = ColourNames();
  if ((n == 3 || n == 4) && Lower(w[first + 1]) == "on") {
    auto fg = names.find(Lower(w[first])), bg = names.find(Lower(w[first + 2]));
    // Backgrounds stop at 7 because they have three bits of the attribute byte; the top bit is
    // blink.
    if (fg != names.end() && bg != names.end() && bg->second < 8 &&
        (n == 3 || Lower(w[first + 3]) == "blink")) {
      // "yellow on blue blink" gives 1 * 16 + 14 + 128 = 158.
      attr = bg->second * 16 + fg->second + (n == 4 ? 128 : 0);
      return true;
    }
  }
  error =
      "a colour is \"FG on BG\" (background black to lightgrey, then \"blink\" if wanted) "
      "or a number";
  return false;
}

// "scrollbars" is not in this table: it is no fixed bit but a request that HeaderLine notes and
// Finish settles once the picture's size is known.
const std::map<std::string, int>& FlagNames() {
  static const std::map<std::string, int> names = {
      {"closebox", tui::WF_CLOSEBOX},
      {"resize", tui::WF_RESIZE},
      {"move", tui::WF_MOVE},
      {"hscroll", tui::WF_HSCROLL},
      {"vscroll", tui::WF_VSCROLL},
      {"clickraise", tui::WF_CLICKRAISE},
      {"noframe", tui::WF_NOFRAME},
      {"notnext", tui::WF_NOTNEXT},
      {"close", tui::WF_CLOSE},
      {"buttons", tui::WF_BUTTONAREA},
      {"autoscroll", tui::WF_AUTOSCROLL},
  };
  return names;
}

const std::map<std::string, int>& TitlePlaces() {
  static const std::map<std::string, int> places = {
      {"top-left", 1},    {"top-centre", 2},    {"top-right", 3},
      {"bottom-left", 4}, {"bottom-centre", 5}, {"bottom-right", 6},
  };
  return places;
}

// UTF-8 to code page 437, one byte per character; false when a character has
// no code page 437 form.
bool ToCp437(std::string_view utf8, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 1;
    // The lead byte tells how many bytes to hand over together. A sequence cut off at the end is
    // no danger, since substr stops at the end of the text.
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    const std::string bytes = tui::cp437::FromUtf8(utf8.substr(i, len));
    // Anything but exactly one byte would shift the cells after it, so the whole text is refused.
    // Empty text succeeds and gives an empty result.
    if (bytes.size() != 1) return false;
    out += bytes;
    i += len;
  }
  return true;
}

struct PictureRow {
  int line = 0;
  std::string text;  // code page 437
  std::string ink;   // one letter per cell, blank = text attribute
  // Kept apart from `line` so that an undefined ink is reported at the colour row, not the picture
  // row.
  int inkLine = 0;
};

// A topic while its header and picture are read.
struct Draft {
  // -1 until a valid "topic N" line is read; Finish ignores such a draft.
  int number = -1;
  int line = 0;
  HelpTopicRecord t;
  bool sized = false;
  bool autoHeight = false;    // as tall as the picture, up to the screen's 23 free rows
  bool barsAsNeeded = false;  // scroll bars only on the axes that scroll
  std::map<char, int> inks;
  std::vector<PictureRow> rows;
};

// Works out the final window and picture sizes, paints the cells and stores the topic. It runs
// only when the topic's whole text has been read, as sizes and scroll bars depend on the picture.
// After an error the topic is not stored.
void Finish(Source& src, Draft& d, HelpTopics& topics) {
  if (d.number < 0) return;
  HelpTopicRecord& t = d.t;
  if (!d.sized) {
    src.Error(d.line, "topic " + std::to_string(d.number) + " has no size");
    return;
  }
  const bool framed = !(t.flags & tui::WF_NOFRAME);
  const int frame = framed ? 2 : 0;
  const int buttons = (t.flags & tui::WF_BUTTONAREA) ? 2 : 0;
  int widest = 0;
  for (const auto& r : d.rows)
    widest = std::max<int>(widest, int(std::max(r.text.size(), r.ink.size())));
  // A picture wider than the window's inside widens the virtual area: width 40 with a frame leaves
  // 38, so a 50-cell row gives 50 here and 52 virtual columns.
  const int line = std::max(t.width - frame, widest);
  t.virtualCols = line + frame;
  const int needed = int(d.rows.size()) + frame + buttons;
  // Must come before virtualRows and the scroll bar test, which use the height. Thirty framed rows
  // without buttons need 32, so the window gets 23 rows and a virtual height of 32.
  if (d.autoHeight) t.height = std::min(needed, tui::screen::ROWS - 2);
  t.virtualRows = std::max(t.height, needed);
  if (d.barsAsNeeded) {
    if (t.virtualRows > t.height) t.flags |= tui::WF_VSCROLL;
    if (t.virtualCols > t.width) t.flags |= tui::WF_HSCROLL;
  }
  // The last test counts two bytes per cell: 100 x 81 cells take 16200 bytes and fit, 100 x 82
  // take 16400 and do not.
  if (t.virtualCols > 255 || t.virtualRows > 255 || t.virtualRows * t.virtualCols * 2 > 16384) {
    src.Error(d.line, "topic " + std::to_string(d.number) + ": the picture (" +
                          std::to_string(t.virtualRows) + " x " + std::to_string(t.virtualCols) +
                          " cells with frame) is larger than a window can hold");
    return;
  }
  if (line < 1) {
    src.Error(d.line, "topic " + std::to_string(d.number) + " is too narrow for its frame");
    return;
  }
  // All cells start as blanks in the text attribute, so short rows and the space added for frame
  // and buttons need no painting.
  t.cells.assign(std::size_t(t.virtualRows) * t.virtualCols, tui::screen::MakeCell(' ', t.attr));
  for (std::size_t r = 0; r < d.rows.size(); ++r) {
    const PictureRow& row = d.rows[r];
    // A colour row may run past its text; the extra cells are blanks in the ink's colours.
    const std::size_t n = std::max(row.text.size(), row.ink.size());
    for (std::size_t c = 0; c < n; ++c) {
      const std::uint8_t ch = c < row.text.size() ? std::uint8_t(row.text[c]) : ' ';
      const char letter = c < row.ink.size() ? row.ink[c] : ' ';
      int attr = t.attr;
      // A "." means the text attribute just as a blank does, which makes gaps in a colour row
      // easier to count.
      if (letter != ' ' && letter != '.') {
        auto ink = d.inks.find(letter);
        if (ink == d.inks.end()) {
          src.Error(row.inkLine, std::string("ink '") + letter + "' is not defined");
          return;
        }
        attr = ink->second;
      }
      t.At(int(r) + 1, int(c) + 1) = tui::screen::MakeCell(ch, std::uint8_t(attr));
    }
  }
  // emplace does not replace an entry, so the first definition of a number stays and the later one
  // is reported.
  if (!topics.emplace(d.number, t).second)
    src.Error(d.line, "topic " + std::to_string(d.number) + " is defined twice");
}

// One header line of a topic; false after an error.
bool HeaderLine(Source& src, int lineNo, const std::vector<std::string>& w, Draft& d) {
  HelpTopicRecord& t = d.t;
  const std::string key = Lower(w[0]);
  std::string error;
  long a = 0, b = 0;
  auto fail = [&](const std::string& message) {
    src.Error(lineNo, message);
    return false;
  };
  if (key == "title") {
    if (w.size() < 2 || w[1].empty() || w[1][0] != '"' || w.size() > 3)
      return fail("title \"TEXT\" [top-left | top-centre | ... | bottom-right]");
    if (!ToCp437(std::string_view(w[1]).substr(1), t.title))
      return fail("a character of the title has no code page 437 form");
    // Measured after conversion, so the limit counts characters, not UTF-8 bytes.
    if (t.title.size() > 20) return fail("a title holds at most 20 characters");
    // A title without a place goes to top-centre, even if the file's defaults named another place.
    t.titlePos = 2;
    if (w.size() == 3) {
      auto place = TitlePlaces().find(Lower(w[2]));
      if (place == TitlePlaces().end()) return fail("unknown title place \"" + w[2] + "\"");
      t.titlePos = place->second;
    }
    return true;
  }
  if (key == "at") {
    if (w.size() != 3 || !ParseNumber(w[1], tui::screen::ROWS, a) ||
        !ParseNumber(w[2], tui::screen::COLS, b))
      return fail("at ROW COL: row 0-25, column 0-80 (0 centres)");
    t.top = int(a);
    t.left = int(b);
    return true;
  }
  if (key == "size") {
    const bool autoHeight = w.size() == 3 && Lower(w[1]) == "auto";
    if (w.size() != 3 || (!autoHeight && !ParseNumber(w[1], tui::screen::ROWS, a)) ||
        !ParseNumber(w[2], tui::screen::COLS, b) || (!autoHeight && a < 1) || b < 1)
      return fail("size HEIGHT WIDTH: height 1-25 or auto, width 1-80");
    t.height = autoHeight ? 0 : int(a);
    t.width = int(b);
    d.autoHeight = autoHeight;
    d.sized = true;
    return true;
  }
  if (key == "colour" || key == "color") {
    int attr = 0;
    if (!Attribute(w, 1, attr, error)) return fail(error);
    t.attr = std::uint8_t(attr);
    return true;
  }
  if (key == "ink") {
    int attr = 0;
    // "." is kept for the text attribute, and the range leaves out the blank, which means the same
    // in a colour row.
    if (w.size() < 3 || w[1].size() != 1 || w[1][0] == '.' ||
        static_cast<unsigned char>(w[1][0]) < 0x21 || static_cast<unsigned char>(w[1][0]) > 0x7E)
      return fail("ink LETTER COLOUR: one printable character other than \".\"");
    if (!Attribute(w, 2, attr, error)) return fail(error);
    d.inks[w[1][0]] = attr;  // a topic may redefine an ink of the file's defaults
    return true;
  }
  if (key == "frame" || key == "shadow" || key == "effect") {
    // Several of these may share a line: "frame 2 shadow 2 effect 1".
    if (w.size() % 2 != 0) return fail("frame N, shadow N and effect N take one number each");
    // Starts at 0, as the line's first word is itself the first of the name and number pairs.
    for (std::size_t i = 0; i < w.size(); i += 2) {
      const std::string k = Lower(w[i]);
      const long max = k == "frame" ? 15 : k == "shadow" ? 3 : k == "effect" ? 11 : -1;
      if (max < 0 || !ParseNumber(w[i + 1], max, a))
        return fail("frame 0-15, shadow 0-3, effect 0-11");
      (k == "frame" ? t.border : k == "shadow" ? t.shadow : t.effect) = int(a);
    }
    return true;
  }
  if (key == "flags") {
    // Starts from nothing, so a topic's "flags" line replaces the default flags and scroll bar
    // request instead of adding to them.
    int flags = 0;
    d.barsAsNeeded = false;
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto name = FlagNames().find(Lower(w[i]));
      if (Lower(w[i]) == "scrollbars")
        d.barsAsNeeded = true;
      else if (name != FlagNames().end())
        flags |= name->second;
      else if (ParseNumber(w[i], 0xFFFF, a))
        flags |= int(a);
      else
        return fail("unknown window flag \"" + w[i] + "\"");
    }
    t.flags = flags & ~tui::WF_HELP;  // the help bit is "help yes"
    return true;
  }
  if (key == "help") {
    if (w.size() != 2 || (Lower(w[1]) != "yes" && Lower(w[1]) != "no"))
      return fail("help yes | no");
    t.helpWindow = Lower(w[1]) == "yes";
    return true;
  }
  return fail("unknown setting \"" + w[0] + "\"");
}

}  // namespace

// Reads the source line by line in two modes: header lines go through SplitWords to HeaderLine,
// and between "picture" and "end" lines are taken as drawn. A topic is finished when the next one
// starts or the text ends. Any mistake sets `broken`, which keeps that topic out of the result
// while reading goes on to find further mistakes.
void CompileHelpSource(std::string_view fileName, std::string_view text, HelpTopics& topics,
                       std::vector<std::string>& errors) {
  Source src{std::string(fileName), errors};
  // Settings before the first topic are the defaults of every topic in the file.
  Draft defaults;
  Draft d;
  bool beforeFirst = true;
  bool inPicture = false, broken = false;
  std::istringstream lines{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Tested before the line is split into words, because "#", quotes and blanks in a picture row
    // are part of the drawing.
    if (inPicture) {
      if (!raw.empty() && raw[0] == '|') {
        PictureRow row;
        row.line = lineNo;
        if (!ToCp437(std::string_view(raw).substr(1), row.text)) {
          src.Error(lineNo, "a character of this row has no code page 437 form");
          broken = true;
        }
        // Added even after a failed conversion, so that its colour row does not cause a second
        // error.
        d.rows.push_back(row);
        continue;
      }
      if (!raw.empty() && raw[0] == ':') {
        // A colour row must stand directly below its picture row, with no blank or comment line
        // between, and each picture row takes one at most.
        if (d.rows.empty() || !d.rows.back().ink.empty() || d.rows.back().line != lineNo - 1) {
          src.Error(lineNo, "a colour row follows the picture row it colours");
          broken = true;
        } else {
          d.rows.back().ink = raw.substr(1);
          d.rows.back().inkLine = lineNo;
        }
        continue;
      }
      std::string error;
      const auto w = SplitWords(raw, error);
      if (w.size() == 1 && Lower(w[0]) == "end") {
        inPicture = false;
        continue;
      }
      if (w.empty() && error.empty()) continue;
      src.Error(lineNo, "picture rows start with \"|\", colour rows with \":\"; \"end\" ends it");
      broken = true;
      continue;
    }
    std::string error;
    const auto w = SplitWords(raw, error);
    if (!error.empty()) {
      src.Error(lineNo, error);
      broken = true;
      continue;
    }
    if (w.empty()) continue;
    const std::string key = Lower(w[0]);
    if (key == "topic") {
      // Comes before d is overwritten, as this is the last moment the previous topic is complete
      // and still at hand.
      if (!broken && !beforeFirst) Finish(src, d, topics);
      if (beforeFirst) defaults = d;
      beforeFirst = false;
      // A fresh copy, so settings and inks of the previous topic do not carry over.
      d = defaults;
      broken = false;
      long n = 0;
      if (w.size() != 2 || !ParseNumber(w[1], 65534, n)) {
        src.Error(lineNo, "topic N: a number 0-65534");
        broken = true;
        continue;
      }
      d.number = int(n);
      d.line = lineNo;
      continue;
    }
    if (key == "picture" && w.size() == 1) {
      if (beforeFirst) {
        src.Error(lineNo, "a picture belongs to a topic: \"topic N\" first");
        broken = true;
        continue;
      }
      if (!d.rows.empty()) {
        src.Error(lineNo, "a topic has one picture");
        broken = true;
      }
      // Set for a second picture too, so its rows are read as rows and not reported as unknown
      // settings.
      inPicture = true;
      continue;
    }
    if (!HeaderLine(src, lineNo, w, d)) broken = true;
  }
  if (inPicture) {
    src.Error(lineNo, "the picture has no \"end\"");
    broken = true;
  }
  // No "topic" line follows the last topic, so it is finished here.
  if (!broken && !beforeFirst) Finish(src, d, topics);
}

// Builds the library once all sources have been compiled into `topics`. Without topic 0 it adds an
// error, returns false and leaves `out` as it was.
bool BuildHelpLibrary(const HelpTopics& topics, std::vector<std::uint8_t>& out,
                      std::vector<std::string>& errors) {
  if (!topics.count(0)) {
    errors.push_back("the library needs topic 0, shown for every topic it does not hold");
    return false;
  }
  out = tui::detail::BuildHelpFile(topics);
  return true;
}

}  // namespace rescomp
