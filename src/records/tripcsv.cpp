// The CSV rows of trips and the import's checks. Reading the CSV itself is
// libcsv's (RFC 4180 with quoted line breaks); this file adds line numbers,
// the columns of the header and the conversions to and from the record.
#include "records/tripcsv.h"

#include <csv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/dates.h"
#include "records/validate.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::FieldType;
using app::TripField;

// Decimals of the number fields on the trip form.
int FormDecimals(TripField f) {
  switch (f) {
    case TripField::WaterPh:
      return 1;
    case TripField::Barometer:
    case TripField::LargestSize:
      return 2;
    default:
      return 0;
  }
}

// Same bits, so that -0 and 0 stay apart and a value that only looks equal
// does not pass.
template <typename T>
bool SameBits(T a, T b) {
  if constexpr (sizeof(T) == 4)
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  else
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename T>
std::string FormNumber(T value, int decimals) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, double(value));
  if (n > 0 && n < int(sizeof buf)) {
    T back{};
    auto [end, ec] = std::from_chars(buf, buf + n, back);
    if (ec == std::errc() && end == buf + n && SameBits(back, value))
      return std::string(buf, std::size_t(n));
  }
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// A record's text as UTF-8: zero bytes read as blanks, trailing blanks go.
std::string TextCell(const std::uint8_t* p, int width) {
  int end = width;
  while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == 0)) --end;
  std::string out;
  out.reserve(std::size_t(end));
  for (int i = 0; i < end; ++i) {
    char32_t cp = tui::Cp437ToUnicode(p[i]);
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

void AppendCell(std::string& row, std::string_view cell) {
  bool quote = cell.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) {
    row += cell;
    return;
  }
  row += '"';
  for (char c : cell) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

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

// ---- the CSV reader over libcsv ----

struct Reader {
  std::vector<CsvRow>* rows = nullptr;
  CsvRow row;
  long line = 1;        // the line being fed
  long breaks = 0;      // line ends inside the cells of the row so far
  long lastRowEnd = 0;  // the line the last whole row ended on
};

long LineEnds(std::string_view s) {
  long n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n')
      ++n;
    else if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))
      ++n;
  }
  return n;
}

void OnCell(void* s, std::size_t len, void* data) {
  auto* r = static_cast<Reader*>(data);
  std::string cell = len > 0 && s ? std::string(static_cast<const char*>(s), len) : std::string();
  r->breaks += LineEnds(cell);
  r->row.Cells.push_back(std::move(cell));
}

void OnRowEnd(int, void* data) {
  auto* r = static_cast<Reader*>(data);
  r->row.Line = r->line - r->breaks;
  r->rows->push_back(std::move(r->row));
  r->row = CsvRow();
  r->breaks = 0;
  r->lastRowEnd = r->line;
}

// Blanks around an unquoted cell belong to it (a spreadsheet writes what the
// cell holds); libcsv would strip them.
int NoSpaces(unsigned char) { return 0; }

// ---- the import's conversions ----

// UTF-8 to code page 437; on failure `why` says what cannot be stored.
bool ToRecordText(std::string_view s, std::string& out, std::string& why) {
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
    if (!tui::Cp437FromUnicode(cp, b)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
      if (cp == '\n' || cp == '\r')
        why = "holds a line break, which only Comments can hold";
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
  const std::string name = info.Name;
  switch (info.Type) {
    case FieldType::Text: {
      std::string value = f == TripField::Comments ? JoinCommentLines(cell) : std::string(cell);
      if (f == TripField::TripDate) value = DateCell(tui::Trim(value, tui::Blanks::SpacesTabs));
      if (value.empty()) return true;  // as a new trip has it
      std::string text, why;
      if (!ToRecordText(value, text, why)) {
        reason = name + " " + why;
        return false;
      }
      if (int(text.size()) > info.Width) {
        reason = name + " is longer than " + std::to_string(info.Width) + " characters";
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
        reason = name + " \"" + Shown(cell) + "\" is not a whole number";
        return false;
      }
      if (v < -32768 || v > 32767) {
        reason = name + " " + t + " is beyond -32768 to 32767";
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
        reason = name + " \"" + Shown(cell) + "\" is not a number";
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

}  // namespace

std::string CommentLines(std::string_view comments, int width) {
  std::string text(comments);
  std::replace(text.begin(), text.end(), '\0', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::string out;
  const std::size_t w = std::size_t(std::max(width, 1));
  std::size_t pos = 0;
  while (text.size() - pos > w) {
    std::size_t b = text.rfind(' ', pos + w);
    if (b == std::string::npos || b <= pos) {
      b = text.find(' ', pos + 1);  // a word longer than the line stays whole
      if (b == std::string::npos) break;
    }
    out.append(text, pos, b - pos);
    out += '\n';
    pos = b + 1;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

std::string TripCsvHeader() {
  std::string row;
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    if (i) row += ',';
    row += app::TRIP_FIELDS[i].Name;
  }
  return row + "\r\n";
}

std::string TripCsvRow(const app::TripRecord& rec) {
  std::string row;
  row.reserve(400);
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    const app::TripFieldInfo& info = app::TRIP_FIELDS[i];
    TripField f = TripField(i);
    if (i) row += ',';
    switch (info.Type) {
      case FieldType::Text:
        if (f == TripField::Comments) {
          std::string text = TextCell(rec.data() + info.Offset, info.Width);
          AppendCell(row, CommentLines(text));
        } else {
          std::string text = TextCell(rec.data() + info.Offset, info.Width);
          // Blanks typed over a field and a field never typed into read the
          // same, but the log keeps them apart (blanks or zero bytes): one
          // blank stands for the first, an empty cell for the second.
          const std::uint8_t* p = rec.data() + info.Offset;
          if (text.empty() && std::any_of(p, p + info.Width, [](std::uint8_t b) { return b; }))
            text = " ";
          AppendCell(row, text);
        }
        break;
      case FieldType::Int16:
        row += std::to_string(rec.Int(f));
        break;
      case FieldType::Single:
        row += FormNumber(rec.Single(f), FormDecimals(f));
        break;
      case FieldType::Double:
        row += FormNumber(rec.Double(f), FormDecimals(f));
        break;
    }
  }
  return row + "\r\n";
}

bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error,
             long& errorLine) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    error = "Out of memory";
    errorLine = 1;
    return false;
  }
  csv_set_space_func(&parser, NoSpaces);
  Reader r;
  r.rows = &rows;
  bool ok = true;
  std::size_t at = 0;
  // One line at a time, so that a row's end is known to lie on the line
  // just fed.
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end < text.size())
      end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    std::size_t len = end - at;
    if (csv_parse(&parser, text.data() + at, len, OnCell, OnRowEnd, &r) != len) {
      ok = false;
      break;
    }
    at = end;
    if (at < text.size()) ++r.line;
  }
  if (ok && csv_fini(&parser, OnCell, OnRowEnd, &r) != 0) {
    ok = false;
    r.line = r.lastRowEnd + 1;
  }
  if (!ok) {
    error = csv_error(&parser) == CSV_ENOMEM
                ? "Out of memory"
                : "The quotes of this line do not pair up (a cell's closing quote is missing, "
                  "or text follows it)";
    errorLine = r.line;
  }
  csv_free(&parser);
  return ok;
}

TripImport DecodeTripsCsv(std::string_view text) {
  TripImport out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRow> rows;
  std::string readError;
  long errorLine = 0;
  bool whole = ReadCsv(text, rows, readError, errorLine);
  if (rows.empty()) {
    out.Error = whole ? "The file holds no header row of trip fields"
                      : "Line " + std::to_string(errorLine) + ": " + readError;
    return out;
  }

  // Which field each column fills (-1: none).
  const CsvRow& header = rows.front();
  std::vector<int> fieldOf(header.Cells.size(), -1);
  std::vector<bool> seen(app::TRIP_FIELDS.size(), false);
  bool anyField = false;
  for (std::size_t c = 0; c < header.Cells.size(); ++c) {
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
    return out;
  }
  if (!seen[std::size_t(TripField::TripDate)]) {
    out.Error = "The file has no TripDate column";
    return out;
  }

  out.Trips.reserve(rows.size() - 1);
  out.TripLines.reserve(rows.size() - 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (std::all_of(row.Cells.begin(), row.Cells.end(),
                    [](const std::string& c) { return IsBlank(c); }))
      continue;
    std::string reason;
    if (row.Cells.size() > header.Cells.size() &&
        !std::all_of(row.Cells.begin() + long(header.Cells.size()), row.Cells.end(),
                     [](const std::string& c) { return IsBlank(c); })) {
      reason = "The row has " + std::to_string(row.Cells.size()) + " cells, the header names " +
               std::to_string(header.Cells.size());
    }
    app::TripRecord rec;
    rec.SetComments("");
    for (std::size_t c = 0; reason.empty() && c < header.Cells.size(); ++c) {
      if (fieldOf[c] < 0) continue;
      std::string_view cell = c < row.Cells.size() ? std::string_view(row.Cells[c]) : "";
      SetCell(rec, TripField(fieldOf[c]), cell, reason);
    }
    if (reason.empty()) {
      TripCheck check = CheckTrip(rec);
      if (!check.ok) reason = check.message;
    }
    if (!reason.empty()) {
      out.Refused.push_back({row.Line, reason});
      continue;
    }
    out.Trips.push_back(rec);
    out.TripLines.push_back(row.Line);
  }
  if (!whole) out.Refused.push_back({errorLine, readError + "; the rest of the file is not read"});
  return out;
}

}  // namespace records
