// The CSV rows of trips: each field as a spreadsheet cell, appended in place
// to the row being built, so that a log of a million trips is written as a
// stream with no string made per cell.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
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

// The value with the form's decimals, or the shortest text that reads back
// as the same value when those decimals would change it.
template <typename T>
void AppendNumber(std::string& row, T value, int decimals) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec == std::errc()) {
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

// A record's text as UTF-8 at the end of `out`: zero bytes read as blanks,
// trailing blanks go.
void AppendText(std::string& out, const std::uint8_t* p, std::size_t width) {
  while (width > 0 && (p[width - 1] == ' ' || p[width - 1] == 0)) --width;
  const auto& table = Utf8Table();
  for (std::size_t i = 0; i < width; ++i) {
    const Utf8Byte& u = table[p[i]];
    if (u.length == 1)
      out += u.bytes[0];
    else
      out.append(u.bytes, u.length);
  }
}

bool StartsLikeAFormula(std::string_view cell) {
  std::size_t i = cell.find_first_not_of('\'');
  return i != std::string_view::npos && std::strchr("=+-@\t\r", cell[i]) && cell[i] != '\0';
}

// Turns the cell from `start` to the row's end into what the CSV holds:
// quoted where a comma, quote, line break or an outer blank needs it, and
// with a leading ' where a spreadsheet would take the text for a formula.
void FinishCell(std::string& row, std::size_t start) {
  std::string_view cell(row.data() + start, row.size() - start);
  bool defuse = StartsLikeAFormula(cell);
  bool quote = cell.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!defuse && !quote) return;
  std::string text(cell);
  row.resize(start);
  if (quote) row += '"';
  if (defuse) row += '\'';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  if (quote) row += '"';
}

void AppendTextField(std::string& row, const app::TripRecord& rec, TripField f) {
  const app::TripFieldInfo& info = app::FieldInfo(f);
  const std::uint8_t* p = rec.data() + info.Offset;
  const std::size_t start = row.size();
  if (f == TripField::Comments) {
    std::string text;
    AppendText(text, p, std::size_t(info.Width));
    row += CommentLines(text);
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
