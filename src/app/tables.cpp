/*
 * Turns the text of the table file into the three tables of AppState, all or nothing. LoadTables
 * finds the file, ReadTablesFile brings it into memory, and ParseTables splits it into numbers,
 * checks them and fills the state. A failure comes back as false with a phrase in `error`, worded
 * to follow the file's name in the message with which LoadTables ends the program.
 */
#include "app/tables.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/resources.h"
#include "app/triprecord.h"
#include "tui/tui.h"

namespace app {
namespace {

bool Separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A word of the file as the message shows it: the message goes to the
// terminal, where control bytes from a damaged file would act, not show.
std::string Shown(std::string_view word) {
  std::string out(word.substr(0, 24));
  // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return word.size() > 24 ? out + "..." : out;
}

}  // namespace

bool ParseTables(std::string_view text, AppState& state, std::string& error) {
  std::vector<int> n;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size() && int(n.size()) < TABLE_NUMBERS) {
    if (Separator(text[i])) {
      if (text[i] == '\n') ++line;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !Separator(text[end])) ++end;
    std::string_view token = text.substr(i, end - i);
    // from_chars accepts a leading minus but not a plus, so "+5" has its sign taken off first.
    if (!token.empty() && token[0] == '+') token.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The test on `ptr` refuses a word that only begins as a number: "12.5" stops at the point.
    if (ec != std::errc() || ptr != token.data() + token.size() || token.empty()) {
      error = "\"" + Shown(text.substr(i, end - i)) + "\" on line " + std::to_string(line) +
              " is not a whole number";
      return false;
    }
    // This bound also keeps Offset + Length below from overflowing an int.
    if (value < -32768 || value > 32767) {
      error =
          std::to_string(value) + " on line " + std::to_string(line) + " does not fit in 16 bits";
      return false;
    }
    n.push_back(value);
    i = end;
  }
  if (int(n.size()) < TABLE_NUMBERS) {
    error = "it holds " + std::to_string(n.size()) + " of the " + std::to_string(TABLE_NUMBERS) +
            " numbers it must have";
    return false;
  }

  // Filled in place of `state`, so a bad sort key or width found further down leaves the caller's
  // tables untouched.
  AppState t = state;
  int k = 0;
  // The file runs band by band but the array is indexed by season first: band 2, season 3 comes
  // from n[8].
  for (int band = 1; band <= 4; ++band)
    for (int season = 1; season <= 6; ++season) t.BarWidthBySeason[season][band] = n[k++];
  for (int m = 0; m < 15; ++m) t.BarWidthByMoon[std::size_t(m)] = n[k++];
  // Keys count from 1 and start after the 24 + 15 widths: key 1 takes n[39] to n[41], key 25 ends
  // at n[113].
  for (int key = 1; key <= 25; ++key) {
    SortKey& sk = t.SortKeyTable[std::size_t(key)];
    sk.Offset = n[k++];
    sk.Length = n[k++];
    sk.Kind = n[k++];
    // A key reaching outside the record would make the sort read past it.
    if (sk.Offset < 0 || sk.Length < 1 || sk.Offset + sk.Length > TRIP_RECORD_SIZE) {
      error = "sort key " + std::to_string(key) + " (offset " + std::to_string(sk.Offset) +
              ", length " + std::to_string(sk.Length) + ") lies outside the trip record";
      return false;
    }
  }
  for (int w = 0; w < 24 + 15; ++w)
    if (n[std::size_t(w)] < 0) {
      error = "feeding-bar width " + std::to_string(n[std::size_t(w)]) + " is negative";
      return false;
    }

  state.BarWidthBySeason = t.BarWidthBySeason;
  state.BarWidthByMoon = t.BarWidthByMoon;
  state.SortKeyTable = t.SortKeyTable;
  return true;
}

bool ReadTablesFile(const std::string& path, AppState& state, std::string& error) {
  // The table file is a few hundred numbers; anything much larger is not it,
  // and is refused before it is read into memory.
  constexpr std::size_t MAX_TABLES_BYTES = 65535;
  std::string text;
  if (tui::FileStatus s = tui::ReadWhole(path, MAX_TABLES_BYTES, text); !s) {
    error = "it cannot be read (" + s.Why() + ")";
    return false;
  }
  return ParseTables(text, state, error);
}

void LoadTables(AppState& state) {
  ResourceLookup lookup = LookupResource(TABLES_FILE);
  if (!lookup.found) tui::FatalExit(MissingResourceMessage(TABLES_FILE, lookup));
  std::string error;
  if (!ReadTablesFile(lookup.path, state, error))
    tui::FatalExit("Creelbox cannot use its table file " + lookup.path + ": " + error + ".");
}

}  // namespace app
