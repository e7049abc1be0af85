// The import's reading and checks. Reading the CSV itself is libcsv's (RFC
// 4180 with quoted line breaks), fed a block at a time; this file adds line
// numbers, the columns of the header and the conversions into the record.
#include "records/tripcsv.h"

#include <csv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/dates.h"
#include "app/workers.h"
#include "records/validate.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::FieldType;
using app::TripField;

// The most threads that read the rows of a window of a large CSV.
constexpr unsigned MOST_READERS = 8;

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A cell as the screen can show it in a message: code page 437, what it
// cannot show as "?", cut to `most` characters.
std::string Shown(std::string_view cell, std::size_t most = 20) {
  std::string text = tui::FileNameText(cell);
  if (text.size() > most) text = text.substr(0, most - 3) + "...";
  return text;
}

// ---- the import's conversions ----

// UTF-8 to code page 437; on failure `why` says what cannot be stored.
bool ToRecordText(std::string_view s, std::string& out, std::string& why) {
  std::uint8_t other = 0;  // printable ASCII, the usual text: itself in code page 437
  for (char c : s) other |= std::uint8_t(std::uint8_t(c) - 0x20) >= 0x5F;
  if (!other) {
    out.assign(s);
    return true;
  }
  out.clear();
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {  // printable ASCII is itself in code page 437
      out += char(c);
      ++i;
      continue;
    }
    char32_t cp;
    int len;
    if (c < 0x80)
      cp = c, len = 1;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, len = 4;
    else
      len = 0, cp = 0;
    bool ok = len > 0 && i + std::size_t(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8 either.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    if (!ok) {
      why = "is not UTF-8 text";
      return false;
    }
    std::uint8_t b = 0;
    // A control character (ESC, form feed, tab ...) would act on a printer
    // or a terminal that shows the trip; code page 437 has glyphs at those
    // codes, but a CSV means the control, not the glyph.
    bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (control || !tui::Cp437FromUnicode(cp, b)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
      if (cp == '\n' || cp == '\r')
        why = "holds a line break, which only Comments can hold";
      else if (control)
        why =
            std::string("holds a control character (") + code + "), which a trip log does not keep";
      else
        why = std::string("holds a character a trip log cannot store (") + code + ")";
      return false;
    }
    out += char(b);
    i += std::size_t(len);
  }
  return true;
}

// Each line break of the comments (CR LF, LF or CR) is the blank it was.
std::string JoinCommentLines(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += ' ';
    } else if (s[i] == '\n') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string NumberPart(std::string_view cell) {
  std::string t = tui::Trim(cell, tui::Blanks::SpacesTabs);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  return t;
}

// A spreadsheet may rewrite 06-21-1990 as 6/21/1990 or 1990-06-21: all three
// are read as the date they name, in the log's mm-dd-yyyy form. Anything else
// is kept as typed for the date check to judge.
std::string DateCell(const std::string& text) {
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (text.size() == 10 && text[2] == '-' && text[5] == '-' && digit(0) && digit(1) && digit(3) &&
      digit(4) && digit(6) && digit(7) && digit(8) && digit(9))
    return text;  // the log's own form, as the export writes it
  int a = 0, b = 0, c = 0;
  char s1 = 0, s2 = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%4d%c", &a, &s1, &b, &s2, &c, &extra) != 5) return text;
  bool allDigits = std::all_of(text.begin(), text.end(), [](char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '/';
  });
  if (!allDigits || s1 != s2 || (s1 != '-' && s1 != '/')) return text;
  std::size_t firstLen = text.find(s1);
  if (firstLen == 4 && s1 == '-') return app::FormatDate(b, c, a);  // yyyy-mm-dd
  if (firstLen <= 2 && c >= 1000) return app::FormatDate(a, b, c);
  return text;
}

// Puts one cell into its field; false with the reason when it cannot.
bool SetCell(app::TripRecord& rec, TripField f, std::string_view cell, std::string& reason) {
  const app::TripFieldInfo& info = app::FieldInfo(f);
  const char* name = info.Name;  // for the reasons only
  switch (info.Type) {
    case FieldType::Text: {
      // The ' that the export put before a text a spreadsheet would take
      // for a formula is not part of the trip.
      if (FormulaPrefixed(cell)) cell.remove_prefix(1);
      // Only the comments and the date are changed before they are read;
      // the rest are read as they stand.
      std::string changed;
      if (f == TripField::Comments) changed = JoinCommentLines(cell), cell = changed;
      if (f == TripField::TripDate)
        changed = DateCell(tui::Trim(cell, tui::Blanks::SpacesTabs)), cell = changed;
      if (cell.empty()) return true;  // as a new trip has it
      thread_local std::string text;  // kept from cell to cell: no allocation each time
      std::string why;
      if (!ToRecordText(cell, text, why)) {
        reason = std::string(name) + " " + why;
        return false;
      }
      if (int(text.size()) > info.Width) {
        reason =
            std::string(name) + " is longer than " + std::to_string(info.Width) + " characters";
        return false;
      }
      rec.SetText(f, text);
      return true;
    }
    case FieldType::Int16: {
      std::string t = NumberPart(cell);
      if (t.empty()) return true;
      long v = 0;
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      if (ec != std::errc() || end != t.data() + t.size()) {
        reason = std::string(name) + " \"" + Shown(cell) + "\" is not a whole number";
        return false;
      }
      if (v < -32768 || v > 32767) {
        reason = std::string(name) + " " + t + " is beyond -32768 to 32767";
        return false;
      }
      rec.SetInt(f, std::int16_t(v));
      return true;
    }
    case FieldType::Single:
    case FieldType::Double: {
      std::string t = NumberPart(cell);
      if (t.empty()) return true;
      double v = 0;
      float fv = 0;
      bool single = info.Type == FieldType::Single;
      std::from_chars_result r = single ? std::from_chars(t.data(), t.data() + t.size(), fv)
                                        : std::from_chars(t.data(), t.data() + t.size(), v);
      if (single) v = double(fv);
      bool letters = t.find_first_of("iInN") != std::string::npos;  // inf, nan
      if (r.ec != std::errc() || r.ptr != t.data() + t.size() || letters) {
        reason = std::string(name) + " \"" + Shown(cell) + "\" is not a number";
        return false;
      }
      if (single)
        rec.SetSingle(f, fv);
      else
        rec.SetDouble(f, v);
      return true;
    }
  }
  return true;
}

// ---- the CSV reader over libcsv, a block at a time ----

// libcsv with line numbers. Each line is fed on its own, so that a row's
// beginning is known to lie on the first line fed with the parser at the
// start of a row. The cells' strings are kept from row to row.
struct CsvStream {
  csv_parser parser{};
  bool ready = false;
  long line = 1;         // the line being fed
  long rowLine = 1;      // the line the row being read started on
  long lastRowEnd = 0;   // the line the last whole row ended on
  bool afterCr = false;  // the last block ended in CR: an LF next ends no line
  CsvRow row;
  std::size_t cells = 0;  // of row.Cells, the ones this row has
  std::function<bool(const CsvRow& row, std::size_t cells)> onRow;
  bool stopped = false;  // onRow said no
  std::string error;     // why the quoting stopped the reading
  long errorLine = 0;
};

void OnCell(void* s, std::size_t len, void* data) {
  auto* r = static_cast<CsvStream*>(data);
  if (r->cells == r->row.Cells.size()) r->row.Cells.emplace_back();
  std::string& cell = r->row.Cells[r->cells++];
  if (len > 0 && s)
    cell.assign(static_cast<const char*>(s), len);
  else
    cell.clear();
}

void OnRowEnd(int, void* data) {
  auto* r = static_cast<CsvStream*>(data);
  r->row.Line = r->rowLine;
  if (!r->stopped && !r->onRow(r->row, r->cells)) r->stopped = true;
  r->cells = 0;
  r->lastRowEnd = r->line;
}

// Blanks around an unquoted cell belong to it (a spreadsheet writes what the
// cell holds); libcsv would strip them.
int NoSpaces(unsigned char) { return 0; }

// No field of a trip comes near this: a longer cell (a file that is no CSV,
// a quote never closed) stops the reading instead of filling the memory.
constexpr std::size_t MOST_CELL_BYTES = 1 << 20;
void* CellBuffer(void* p, std::size_t size) {
  return size > MOST_CELL_BYTES + 1024 ? nullptr : std::realloc(p, size);
}

bool StartStream(CsvStream& r) {
  if (csv_init(&r.parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return false;
  csv_set_space_func(&r.parser, NoSpaces);
  csv_set_realloc_func(&r.parser, CellBuffer);
  r.ready = true;
  return true;
}

void QuoteError(CsvStream& r) {
  r.error = csv_error(&r.parser) == CSV_ENOMEM
                ? "A cell of this line runs past 1 MB, more than any trip field holds"
                : "The quotes of this line do not pair up (a cell's closing quote is missing, "
                  "or text follows it)";
  r.errorLine = r.line;
}

bool FeedPart(CsvStream& r, const char* p, std::size_t len) {
  if (csv_parse(&r.parser, p, len, OnCell, OnRowEnd, &r) != len) {
    QuoteError(r);
    return false;
  }
  return !r.stopped;
}

// Where the first CR or LF of p[0, n) is (n: none), found with memchr.
std::size_t LineBreak(const char* p, std::size_t n) {
  const void* lf = std::memchr(p, '\n', n);
  const std::size_t limit = lf ? std::size_t(static_cast<const char*>(lf) - p) : n;
  const void* cr = std::memchr(p, '\r', limit);
  return cr ? std::size_t(static_cast<const char*>(cr) - p) : limit;
}

// Whether the parser stands at the start of a row (libcsv's ROW_NOT_BEGUN
// state is 0) with no line end half seen.
bool AtRowStart(const CsvStream& r) { return r.parser.pstate == 0 && !r.afterCr; }

// False once the reading has stopped (broken quotes, or onRow said no). With
// `pause` and `used`, the feeding stops at the first line end where pause()
// says so and a row starts; `used` says how far it read.
bool FeedStream(CsvStream& r, std::string_view text, const std::function<bool()>& pause = {},
                std::size_t* used = nullptr) {
  std::size_t at = 0;
  if (used) *used = text.size();
  if (r.afterCr && !text.empty() && text[0] == '\n') {
    if (!FeedPart(r, text.data(), 1)) return false;
    at = 1;
  }
  r.afterCr = false;
  while (at < text.size()) {
    if (used && at > 0 && pause() && AtRowStart(r)) {
      *used = at;
      return true;
    }
    std::size_t end = at + LineBreak(text.data() + at, text.size() - at);
    bool lineEnd = end < text.size();
    if (lineEnd) {
      if (text[end] == '\r' && end + 1 == text.size()) r.afterCr = true;
      end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    }
    // A row that begins on this line has begun here (a line a quoted line
    // break continues is no row's beginning).
    if (r.parser.pstate == 0) r.rowLine = r.line;
    if (!FeedPart(r, text.data() + at, end - at)) return false;
    at = end;
    if (lineEnd) ++r.line;
  }
  return true;
}

bool FinishStream(CsvStream& r) {
  if (csv_fini(&r.parser, OnCell, OnRowEnd, &r) == 0) return true;
  QuoteError(r);
  r.errorLine = r.lastRowEnd + 1;
  return false;
}

void StopStream(CsvStream& r) {
  if (r.ready) csv_free(&r.parser);
  r.ready = false;
}

// ---- the rows of trips ----

bool AllBlank(const CsvRow& row, std::size_t from, std::size_t to) {
  for (std::size_t c = from; c < to; ++c)
    if (!IsBlank(row.Cells[c])) return false;
  return true;
}

// Which field each column fills (-1: none), with notes on the others; false
// with `out.Error` when the header names no trip fields or no date.
bool ReadHeader(const CsvRow& header, std::size_t cells, std::vector<int>& fieldOf,
                TripImport& out) {
  fieldOf.assign(cells, -1);
  std::vector<bool> seen(app::TRIP_FIELDS.size(), false);
  bool anyField = false;
  for (std::size_t c = 0; c < cells; ++c) {
    std::string name = tui::Trim(header.Cells[c], tui::Blanks::SpacesTabs);
    if (name.empty()) {
      out.Notes.push_back("Column " + std::to_string(c + 1) + " has no name and is ignored");
      continue;
    }
    std::string key = Lower(name);
    int found = -1;
    for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i)
      if (Lower(app::TRIP_FIELDS[i].Name) == key) found = int(i);
    if (found < 0) {
      out.Notes.push_back("Column \"" + Shown(name, 30) + "\" is not a trip field and is ignored");
    } else if (seen[std::size_t(found)]) {
      out.Notes.push_back("Column \"" + Shown(name, 30) + "\" appears again and is ignored there");
    } else {
      seen[std::size_t(found)] = true;
      fieldOf[c] = found;
      anyField = true;
    }
  }
  if (!anyField) {
    out.Error = "The first line names no trip fields (TripDate, Location, ...)";
    return false;
  }
  if (!seen[std::size_t(TripField::TripDate)]) {
    out.Error = "The file has no TripDate column";
    return false;
  }
  return true;
}

// The trip of a row, or the reason it is refused.
bool ReadTrip(const CsvRow& row, std::size_t cells, const std::vector<int>& fieldOf,
              app::TripRecord& rec, std::string& reason) {
  const std::size_t columns = fieldOf.size();
  if (cells > columns && !AllBlank(row, columns, cells)) {
    reason = "The row has " + std::to_string(cells) + " cells, the header names " +
             std::to_string(columns);
    return false;
  }
  rec = app::TripRecord();
  rec.SetComments("");
  for (std::size_t c = 0; c < columns; ++c) {
    if (fieldOf[c] < 0) continue;
    std::string_view cell = c < cells ? std::string_view(row.Cells[c]) : "";
    if (!SetCell(rec, TripField(fieldOf[c]), cell, reason)) return false;
  }
  TripCheck check = CheckTrip(rec);
  if (!check.ok) reason = check.message;
  return check.ok;
}

// A file saved as UTF-16 ("Unicode text") starts with its byte order mark,
// or has a zero byte beside each letter of its header.
bool LooksLikeUtf16(std::string_view start) {
  if (start.size() < 2) return false;
  if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF") return true;
  return (start[0] == '\0') != (start[1] == '\0');
}

// ---- rows read on several threads ----

// The rows of one stretch of whole rows, read on a thread of its own with a
// parser of its own: the good trips and the refusals with their lines
// counted from the stretch's first line (1), and whether the stretch ended
// where a row ends, without an error (else it is read again in order).
struct StretchRows {
  std::vector<app::TripRecord> trips;
  std::vector<long> tripLines;
  std::vector<ImportRefusal> refused;
  long lineEnds = 0;
  long lastRowEnd = 0;  // 0: no row ended in it
  bool clean = false;
};

void ReadStretchRows(std::string_view bytes, const std::vector<int>& fieldOf, StretchRows& out) {
  CsvStream r;
  if (!StartStream(r)) return;
  struct Stop {
    CsvStream& r;
    ~Stop() { StopStream(r); }
  } stop{r};
  std::string reason;
  r.onRow = [&](const CsvRow& row, std::size_t cells) {
    if (AllBlank(row, 0, cells)) return true;
    // Read in place at the end of the trips, and taken back if refused.
    out.trips.emplace_back();
    if (ReadTrip(row, cells, fieldOf, out.trips.back(), reason)) {
      out.tripLines.push_back(row.Line);
    } else {
      out.trips.pop_back();
      out.refused.push_back({row.Line, reason});
    }
    return true;
  };
  out.clean = FeedStream(r, bytes) && AtRowStart(r);
  out.lineEnds = r.line - 1;
  out.lastRowEnd = r.lastRowEnd;
}

// The same on a thread of its own: out of memory leaves the stretch to be
// read in order.
void ReadStretch(std::string_view bytes, const std::vector<int>& fieldOf, StretchRows& out) {
  try {
    ReadStretchRows(bytes, fieldOf, out);
  } catch (const std::bad_alloc&) {
    out = StretchRows();
  }
}

// Where the bytes up to `limit` hold a line end outside quotes, the first
// at or after `from` (quotes before `from`: `quotes`): the end of that line
// end, or 0. A CR whose LF may follow after `limit` does not count.
std::size_t NextRowEnd(std::string_view text, std::size_t from, std::size_t limit,
                       std::size_t quotes) {
  for (std::size_t i = from; i < limit; ++i) {
    const char c = text[i];
    if (c == '"') {
      ++quotes;
    } else if ((c == '\n' || c == '\r') && quotes % 2 == 0) {
      if (c == '\r' && i + 1 >= limit) return 0;
      return i + (c == '\r' && text[i + 1] == '\n' ? 2 : 1);
    }
  }
  return 0;
}

// The quotes in text[from, to), eight bytes at a time: a quote is a zero
// byte of the word xor 0x22 in every byte, found exactly (no carry between
// bytes) and summed by a multiply.
std::size_t Quotes(std::string_view text, std::size_t from, std::size_t to) {
  constexpr std::uint64_t QUOTES = 0x2222222222222222ull, LOW7 = 0x7F7F7F7F7F7F7F7Full;
  std::size_t n = 0, i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    w ^= QUOTES;
    const std::uint64_t zero = ~(((w & LOW7) + LOW7) | w | LOW7);   // 0x80 a quote
    n += std::size_t(((zero >> 7) * 0x0101010101010101ull) >> 56);  // their sum
  }
  for (; i < to; ++i) n += text[i] == '"';
  return n;
}

// The last line end outside quotes in `text` (0: none), so that the rows
// before it are whole; `quotes`: the quotes in all of it.
std::size_t LastRowEnd(std::string_view text, std::size_t quotes) {
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '"') {
      --quotes;
    } else if (quotes % 2 == 0 &&
               (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] != '\n'))) {
      return i + 1;
    }
  }
  return 0;
}

// Where the stretches of whole rows of text[0, end) begin (and `end`): at
// the first row end in each piece from piece[p], before which the text holds
// before[p] quotes.
std::vector<std::size_t> StretchBounds(std::string_view text, std::size_t end,
                                       const std::vector<std::size_t>& piece,
                                       const std::vector<std::size_t>& before) {
  std::vector<std::size_t> bounds{0};
  for (std::size_t p = 1; p + 1 < piece.size() && piece[p] < end; ++p) {
    if (piece[p] < bounds.back()) continue;  // a long row runs past it
    const std::size_t at = NextRowEnd(text, piece[p], end, before[p]);
    if (at == 0 || at >= end) break;
    bounds.push_back(at);
  }
  bounds.push_back(end);
  return bounds;
}

unsigned Readers() { return app::WorkerCount(MOST_READERS); }

}  // namespace

struct TripCsvDecoder::State {
  Sink sink;
  CsvStream stream;
  bool started = false;  // the first bytes were looked at
  bool header = false;   // the header row was read
  bool failed = false;   // nothing more is read
  std::string head;      // the first bytes, before they were looked at
  std::vector<int> fieldOf;
  app::TripRecord rec;
  std::string reason;
  TripImport out;
  // After the header the rows go through windows of `windowBytes` (0: never)
  // read on several threads, until a window does not read as whole rows.
  std::size_t windowBytes = TripCsvDecoder::PARALLEL_BYTES;
  bool inWindows = false;
  bool inOrderOnly = false;
  std::string window;
  // The rows read, given out in order (sink, refusals) on a thread of their
  // own while the next window is read.
  std::vector<StretchRows> reading, givingOut;
  std::vector<long> givingOutLines;          // the first line of each
  std::unique_ptr<app::WorkerPool> readers;  // made for the first window
  std::thread giver;
  bool sinkStopped = false;
  std::exception_ptr giverError;  // what the giving out threw
  bool Row(const CsvRow& row, std::size_t cells);
  bool Start(std::string_view& bytes);
  bool FeedInOrder(std::string_view bytes);
  void ReadWindow();
  void GiveOut();
  bool EndGiving();
  bool ReadRestInOrder(std::string_view rest);
};

// The sink and the refusals get the rows of `givingOut` in the file's order.
void TripCsvDecoder::State::GiveOut() {
  for (std::size_t k = 0; k < givingOut.size(); ++k) {
    const StretchRows& rows = givingOut[k];
    const long first = givingOutLines[k] - 1;
    std::size_t t = 0, f = 0;
    while (t < rows.trips.size() || f < rows.refused.size()) {
      if (t == rows.trips.size() ||
          (f < rows.refused.size() && rows.refused[f].Line < rows.tripLines[t])) {
        out.Refused.push_back({first + rows.refused[f].Line, rows.refused[f].Reason});
        ++f;
        continue;
      }
      ++out.TripCount;
      if (!sink(rows.trips[t], first + rows.tripLines[t])) {
        sinkStopped = true;
        return;
      }
      ++t;
    }
  }
}

// Waits for the giving out; false when the sink said no. What it threw
// (out of memory) is thrown here.
bool TripCsvDecoder::State::EndGiving() {
  if (giver.joinable()) giver.join();
  if (giverError) std::rethrow_exception(std::exchange(giverError, nullptr));
  if (sinkStopped) stream.stopped = failed = true;
  return !sinkStopped;
}

// The sequential reader takes over from here on (also for the last bytes).
bool TripCsvDecoder::State::ReadRestInOrder(std::string_view rest) {
  if (!EndGiving()) return false;
  inWindows = false;
  if (!FeedStream(stream, rest)) failed = true;
  return !failed;
}

bool TripCsvDecoder::State::FeedInOrder(std::string_view bytes) {
  std::size_t used = bytes.size();
  const bool windows = windowBytes > 0 && !inOrderOnly;
  auto pause = [this] { return header; };
  if (!FeedStream(stream, bytes, pause, windows ? &used : nullptr)) return !(failed = true);
  if (used < bytes.size()) {
    // The header is read and a row starts: the windows begin.
    inWindows = true;
    window.assign(bytes.substr(used));
    if (window.size() >= windowBytes) ReadWindow();
  }
  return !failed;
}

// Reads the whole rows of the window on several threads and gives them out;
// the bytes after them stay for the next window. A stretch that does not end
// where a row ends, or holds broken quotes, and everything after it, is read
// in order instead, and so is the rest of the file.
void TripCsvDecoder::State::ReadWindow() {
  if (!readers) readers = std::make_unique<app::WorkerPool>(Readers() - 1);
  // The quotes of equal pieces of the window, counted at the same time;
  // twice as many pieces as threads, so that a thread held up by the rest of
  // the machine holds up little of the window.
  const unsigned pieces = 2 * Readers();
  std::vector<std::size_t> piece(pieces + 1), before(pieces + 1, 0), quotes(pieces);
  for (unsigned p = 0; p <= pieces; ++p) piece[p] = window.size() * p / pieces;
  readers->Run(pieces, [&](unsigned p) { quotes[p] = Quotes(window, piece[p], piece[p + 1]); });
  for (unsigned p = 0; p < pieces; ++p) before[p + 1] = before[p] + quotes[p];
  const std::size_t end = LastRowEnd(window, before[pieces]);
  if (end == 0) {
    if (window.size() > 4 * windowBytes)
      inOrderOnly = true, ReadRestInOrder(std::exchange(window, {}));
    return;
  }
  const std::vector<std::size_t> bounds = StretchBounds(window, end, piece, before);
  const unsigned parts = unsigned(bounds.size() - 1);
  reading.resize(parts);
  for (StretchRows& rows : reading) {
    // The vectors keep their room from window to window.
    rows.trips.clear(), rows.tripLines.clear(), rows.refused.clear();
    rows.lineEnds = rows.lastRowEnd = 0;
    rows.clean = false;
  }
  readers->Run(parts, [&](unsigned p) {
    ReadStretch(std::string_view(window).substr(bounds[p], bounds[p + 1] - bounds[p]), fieldOf,
                reading[p]);
  });
  unsigned whole = 0;
  while (whole < parts && reading[whole].clean) ++whole;
  if (!EndGiving()) return;
  std::swap(givingOut, reading);
  givingOut.resize(whole);
  givingOutLines.clear();
  for (const StretchRows& rows : givingOut) {
    givingOutLines.push_back(stream.line);
    if (rows.lastRowEnd > 0) stream.lastRowEnd = stream.line + rows.lastRowEnd - 1;
    stream.line += rows.lineEnds;
  }
  try {
    giver = app::StartWorker([this] {
      try {
        GiveOut();
      } catch (...) {
        giverError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    GiveOut();
  }
  if (whole < parts) {
    inOrderOnly = true;
    std::string rest = window.substr(bounds[whole]);
    window.clear();
    ReadRestInOrder(rest);
    return;
  }
  window.erase(0, end);
}

bool TripCsvDecoder::State::Row(const CsvRow& row, std::size_t cells) {
  if (!header) {
    header = true;
    return ReadHeader(row, cells, fieldOf, out);
  }
  if (AllBlank(row, 0, cells)) return true;
  if (!ReadTrip(row, cells, fieldOf, rec, reason)) {
    out.Refused.push_back({row.Line, reason});
    return true;
  }
  ++out.TripCount;
  return sink(rec, row.Line);
}

bool TripCsvDecoder::State::Start(std::string_view& bytes) {
  started = true;
  if (LooksLikeUtf16(bytes)) {
    out.Error = "The file is UTF-16 text, not UTF-8: save it from the spreadsheet as \"CSV UTF-8\"";
    return false;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!StartStream(stream)) {
    out.Error = "Out of memory";
    return false;
  }
  stream.onRow = [this](const CsvRow& row, std::size_t cells) { return Row(row, cells); };
  return true;
}

TripCsvDecoder::TripCsvDecoder(Sink sink, std::size_t parallelBytes)
    : state_(std::make_unique<State>()) {
  state_->sink = std::move(sink);
  state_->windowBytes = parallelBytes;
}

TripCsvDecoder::~TripCsvDecoder() {
  if (state_->giver.joinable()) state_->giver.join();
  StopStream(state_->stream);
}

bool TripCsvDecoder::Feed(std::string_view bytes) {
  State& s = *state_;
  if (s.failed || bytes.empty()) return !s.failed;
  if (!s.started) {
    // The first three bytes tell a byte order mark or UTF-16: held until
    // they are all there.
    s.head.append(bytes);
    if (s.head.size() < 3) return true;
    std::string head = std::move(s.head);
    std::string_view first = head;
    if (!s.Start(first)) return !(s.failed = true);
    return s.FeedInOrder(first);
  }
  if (!s.inWindows) return s.FeedInOrder(bytes);
  s.window.append(bytes);
  if (s.window.size() >= s.windowBytes) s.ReadWindow();
  return !s.failed;
}

TripImport TripCsvDecoder::Finish() {
  State& s = *state_;
  if (!s.started && !s.failed && !s.head.empty()) {
    std::string head = std::move(s.head);
    std::string_view first = head;
    if (!s.Start(first) || !FeedStream(s.stream, first)) s.failed = true;
  }
  // The last bytes of the windows, which may end without a line end, in order.
  if (s.inWindows) s.ReadRestInOrder(std::exchange(s.window, {}));
  s.EndGiving();
  bool whole = !s.failed ? (s.started ? FinishStream(s.stream) : true) : s.stream.error.empty();
  StopStream(s.stream);
  TripImport out = std::move(s.out);
  if (!out.Error.empty() || s.stream.stopped) return out;
  if (!s.header) {
    out.Error = whole ? "The file holds no header row of trip fields"
                      : "Line " + std::to_string(s.stream.errorLine) + ": " + s.stream.error;
    return out;
  }
  if (!whole)
    out.Refused.push_back(
        {s.stream.errorLine, s.stream.error + "; the rest of the file is not read"});
  return out;
}

bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error,
             long& errorLine) {
  CsvStream r;
  if (!StartStream(r)) {
    error = "Out of memory";
    errorLine = 1;
    return false;
  }
  r.onRow = [&rows](const CsvRow& row, std::size_t cells) {
    rows.push_back(
        {row.Line, std::vector<std::string>(row.Cells.begin(), row.Cells.begin() + long(cells))});
    return true;
  };
  bool ok = FeedStream(r, text) && FinishStream(r);
  if (!ok) {
    error = r.error;
    errorLine = r.errorLine;
  }
  StopStream(r);
  return ok;
}

TripImport DecodeTripsCsv(std::string_view text) {
  std::vector<app::TripRecord> trips;
  std::vector<long> lines;
  TripCsvDecoder decoder([&](const app::TripRecord& trip, long line) {
    trips.push_back(trip);
    lines.push_back(line);
    return true;
  });
  decoder.Feed(text);
  TripImport out = decoder.Finish();
  out.Trips = std::move(trips);
  out.TripLines = std::move(lines);
  return out;
}

}  // namespace records
