// The CSV rows of trips: each field as a spreadsheet cell, appended in place
// to the row being built, so that a log of a million trips is written as a
// stream with no string made per cell.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "records/tripcsv.h"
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

// The value with the form's decimals worked out from the nearest whole
// number of its last decimals, when that number over the decimals' power of
// ten comes back as the same value: below these magnitudes that number is
// also what the fixed form rounds to (half a unit of the last place times
// the power stays under a half), so the text is the one to_chars gives,
// without its cost. False when it does not apply.
template <typename T>
bool AppendFixedQuickly(std::string& row, T value, int decimals) {
  constexpr T LIMIT = sizeof(T) == 4 ? T(80000) : T(1e12);
  constexpr std::int64_t POWERS[] = {1, 10, 100};
  if (decimals < 0 || decimals > 2 || !(value > -LIMIT && value < LIMIT)) return false;
  const std::int64_t power = POWERS[decimals];
  const std::int64_t k = std::llround(value * T(power));
  if (!SameBits(T(k) / T(power), value)) return false;
  char buf[32];
  char* end = buf;
  if (value < 0) *end++ = '-';
  const std::uint64_t units = std::uint64_t(k < 0 ? -k : k);
  end = std::to_chars(end, buf + sizeof buf, units / std::uint64_t(power)).ptr;
  if (decimals > 0) {
    *end++ = '.';
    std::uint64_t part = units % std::uint64_t(power);
    for (int i = decimals - 1; i >= 0; --i, part /= 10) end[i] = char('0' + part % 10);
    end += decimals;
  }
  row.append(buf, end);
  return true;
}

// The value with the form's decimals, or the shortest text that reads back
// as the same value when those decimals would change it.
template <typename T>
void AppendNumber(std::string& row, T value, int decimals) {
  if (SameBits(value, T(0))) {  // most numbers of most trips: nothing given
    row += '0';
    if (decimals > 0) row.append(1, '.').append(std::size_t(decimals), '0');
    return;
  }
  if (AppendFixedQuickly(row, value, decimals)) return;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // (Text of 64 characters or more, a value near 1e60 and beyond, goes as
  // the shortest form, as it always has.)
  if (ec == std::errc() && end < buf + sizeof buf) {
    T back{};
    auto [stop, bad] = std::from_chars(buf, end, back);
    if (bad == std::errc() && stop == end && SameBits(back, value)) {
      row.append(buf, end);
      return;
    }
  }
  auto [last, err] = std::to_chars(buf, buf + sizeof buf, value);
  if (err == std::errc())
    row.append(buf, last);
  else
    row += '0';
}

// The longest text field of a record (the comments).
constexpr std::size_t TRIP_TEXT_MOST = 456;

// Each code-page-437 byte as UTF-8 (at most 3 bytes), worked out once.
struct Utf8Byte {
  std::uint8_t length;
  char bytes[3];
};
const std::array<Utf8Byte, 256>& Utf8Table() {
  static const std::array<Utf8Byte, 256> table = [] {
    std::array<Utf8Byte, 256> t{};
    for (int b = 0; b < 256; ++b) {
      char32_t cp = tui::Cp437ToUnicode(std::uint8_t(b));
      Utf8Byte& u = t[std::size_t(b)];
      if (cp < 0x80) {
        u = {1, {char(cp), 0, 0}};
      } else if (cp < 0x800) {
        u = {2, {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F)), 0}};
      } else {
        u = {3,
             {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))}};
      }
    }
    return t;
  }();
  return table;
}

// Whether every byte is printable ASCII (blank to tilde), eight at a time:
// a byte below the blank or above the tilde sets its high bit (exact for
// whether any does).
bool PrintableAscii(const std::uint8_t* p, std::size_t n) {
  constexpr std::uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
  std::uint64_t other = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    other |= ((w - ONES * 0x20) & ~w) | ((w + ONES * (127 - 0x7E)) | w);
  }
  if (other & HIGH) return false;
  for (; i < n; ++i)
    if (std::uint8_t(p[i] - 0x20) >= 0x5F) return false;
  return true;
}

// A record's text as UTF-8 at the end of `out`: zero bytes read as blanks,
// trailing blanks go.
void AppendText(std::string& out, const std::uint8_t* p, std::size_t width) {
  // Eight blanks (or zero bytes) at a time off the end first: most of a
  // field is its padding.
  constexpr std::uint64_t BLANKS = 0x2020202020202020ull;
  while (width >= 8) {
    std::uint64_t last;
    std::memcpy(&last, p + width - 8, 8);
    if (last != BLANKS && last != 0) break;
    width -= 8;
  }
  while (width > 0 && (p[width - 1] == ' ' || p[width - 1] == 0)) --width;
  if (PrintableAscii(p, width)) {  // the usual text: itself in UTF-8
    out.append(reinterpret_cast<const char*>(p), width);
    return;
  }
  const auto& table = Utf8Table();
  char buf[3 * TRIP_TEXT_MOST];
  std::size_t n = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const Utf8Byte& u = table[p[i]];
    std::memcpy(buf + n, u.bytes, 3);
    n += u.length;
    if (n > sizeof buf - 3) out.append(buf, n), n = 0;
  }
  out.append(buf, n);
}

bool StartsLikeAFormula(std::string_view cell) {
  std::size_t i = 0;
  while (i < cell.size() && cell[i] == '\'') ++i;
  if (i == cell.size()) return false;
  char c = cell[i];
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The bytes of `word` equal to `c`, each as its high bit (exact: no byte
// is taken for another).
std::uint64_t BytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t t = word ^ (0x0101010101010101ull * std::uint8_t(c));
  return ~(((t & LOW7) + LOW7) | t | LOW7);
}

// The quotes of a cell, and whether it holds a comma or a line break: eight
// bytes at a time, as cells are mostly long texts without either.
struct CellBytes {
  std::size_t quotes = 0;
  bool special = false;
};
CellBytes ScanCell(std::string_view cell) {
  CellBytes found;
  std::uint64_t special = 0;
  std::size_t i = 0;
  for (; i + 8 <= cell.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, cell.data() + i, 8);
    // The high bits summed into the top byte: the count of quotes.
    found.quotes += std::size_t(((BytesEqual(word, '"') >> 7) * 0x0101010101010101ull) >> 56);
    special |= BytesEqual(word, ',') | BytesEqual(word, '\r') | BytesEqual(word, '\n');
  }
  for (; i < cell.size(); ++i) {
    const char c = cell[i];
    found.quotes += c == '"';
    special |= c == ',' || c == '\r' || c == '\n';
  }
  found.special = special != 0;
  return found;
}

// Turns the cell from `start` to the row's end into what the CSV holds:
// quoted where a comma, quote, line break or an outer blank needs it, and
// with a leading ' where a spreadsheet would take the text for a formula.
void FinishCell(std::string& row, std::size_t start) {
  std::string_view cell(row.data() + start, row.size() - start);
  const CellBytes found = ScanCell(cell);
  const std::size_t quotes = found.quotes;
  const bool defuse = StartsLikeAFormula(cell);
  const bool quote =
      found.special || quotes > 0 || (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!defuse && !quote) return;
  if (quotes == 0) {  // the text moves up as a whole
    row.insert(start, quote ? (defuse ? "\"'" : "\"") : "'");
    if (quote) row += '"';
    return;
  }
  // Widened in place, from the end a stretch between quotes at a time: each
  // quote doubled, the quotes around and the ' in front added.
  std::size_t from = row.size(), lead = 1 + (defuse ? 1 : 0);
  row.resize(from + quotes + lead + 1);
  char* d = row.data();
  std::size_t to = row.size();
  d[--to] = '"';
  while (from > start) {
    const void* q = memrchr(d + start, '"', from - start);
    const std::size_t stretch = q ? std::size_t(static_cast<const char*>(q) - d) + 1 : start;
    to -= from - stretch;
    std::memmove(d + to, d + stretch, from - stretch);
    from = stretch;
    if (q) {
      d[--to] = '"';
      d[--to] = '"';
      --from;
    }
  }
  if (defuse) d[--to] = '\'';
  d[--to] = '"';
}

// The comments as the comments box shows their lines, in place at the end of
// `row` from `start`: the blank at which each line of `width` ends becomes a
// line break (a word longer than a line is not broken).
void BreakCommentLines(std::string& row, std::size_t start, std::size_t width) {
  std::size_t pos = start;
  while (row.size() - pos > width) {
    std::size_t b = row.rfind(' ', pos + width);
    if (b == std::string::npos || b <= pos) {
      b = row.find(' ', pos + 1);  // a word longer than the line stays whole
      if (b == std::string::npos) break;
    }
    row[b] = '\n';
    pos = b + 1;
  }
}

void AppendTextField(std::string& row, const app::TripRecord& rec, TripField f) {
  const app::TripFieldInfo& info = app::FieldInfo(f);
  const std::uint8_t* p = rec.data() + info.Offset;
  const std::size_t start = row.size();
  if (f == TripField::Comments) {
    AppendText(row, p, std::size_t(info.Width));
    BreakCommentLines(row, start, COMMENT_LINE_WIDTH);
  } else {
    AppendText(row, p, std::size_t(info.Width));
    // Blanks typed over a field and a field never typed into read the same,
    // but the log keeps them apart (blanks or zero bytes): one blank stands
    // for the first, an empty cell for the second.
    if (row.size() == start && std::any_of(p, p + info.Width, [](std::uint8_t b) { return b; }))
      row += ' ';
  }
  FinishCell(row, start);
}

}  // namespace

bool FormulaPrefixed(std::string_view cell) {
  return cell.size() > 1 && cell[0] == '\'' && StartsLikeAFormula(cell.substr(1));
}

std::string CommentLines(std::string_view comments, int width) {
  std::string text(comments);
  std::replace(text.begin(), text.end(), '\0', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  BreakCommentLines(text, 0, std::size_t(std::max(width, 1)));
  return text;
}

std::string TripCsvHeader() {
  std::string row;
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    if (i) row += ',';
    row += app::TRIP_FIELDS[i].Name;
  }
  return row + "\r\n";
}

void AppendTripCsvRow(std::string& row, const app::TripRecord& rec) {
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    TripField f = TripField(i);
    if (i) row += ',';
    switch (app::TRIP_FIELDS[i].Type) {
      case FieldType::Text:
        AppendTextField(row, rec, f);
        break;
      case FieldType::Int16: {
        char buf[8];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rec.Int(f));
        row.append(buf, end);
        break;
      }
      case FieldType::Single:
        AppendNumber(row, rec.Single(f), FormDecimals(f));
        break;
      case FieldType::Double:
        AppendNumber(row, rec.Double(f), FormDecimals(f));
        break;
    }
  }
  row += "\r\n";
}

std::string TripCsvRow(const app::TripRecord& rec) {
  std::string row;
  row.reserve(400);
  AppendTripCsvRow(row, rec);
  return row;
}

}  // namespace records
