// The CSV rows of trips: each field as a spreadsheet cell, written in place
// into the caller's buffer (room for the longest row is made once, so no cell
// checks for room), so that a log of a million trips is written as a stream
// with no string made per row or cell.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/tripcsv.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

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
char* PutFixedQuickly(char* out, T value, int decimals) {
  constexpr T LIMIT = sizeof(T) == 4 ? T(80000) : T(1e12);
  constexpr std::int64_t POWERS[] = {1, 10, 100};
  if (decimals < 0 || decimals > 2 || !(value > -LIMIT && value < LIMIT)) return nullptr;
  const std::int64_t power = POWERS[decimals];
  const std::int64_t k = std::llround(value * T(power));
  if (!SameBits(T(k) / T(power), value)) return nullptr;
  if (value < 0) *out++ = '-';
  const std::uint64_t units = std::uint64_t(k < 0 ? -k : k);
  out = std::to_chars(out, out + 24, units / std::uint64_t(power)).ptr;
  if (decimals > 0) {
    *out++ = '.';
    std::uint64_t part = units % std::uint64_t(power);
    for (int i = decimals - 1; i >= 0; --i, part /= 10) out[i] = char('0' + part % 10);
    out += decimals;
  }
  return out;
}

// Room for the text of any number.
constexpr std::size_t NUMBER_MOST = 64;

// The value with the form's decimals, or the shortest text that reads back
// as the same value when those decimals would change it.
template <typename T>
char* PutNumber(char* out, T value, int decimals) {
  if (SameBits(value, T(0))) {  // most numbers of most trips: nothing given
    *out++ = '0';
    if (decimals > 0) {
      *out++ = '.';
      out = std::fill_n(out, decimals, '0');
    }
    return out;
  }
  if (char* end = PutFixedQuickly(out, value, decimals)) return end;
  char buf[NUMBER_MOST];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // (Text of 64 characters or more, a value near 1e60 and beyond, goes as
  // the shortest form, as it always has.)
  if (ec == std::errc() && end < buf + sizeof buf) {
    T back{};
    auto [stop, bad] = std::from_chars(buf, end, back);
    if (bad == std::errc() && stop == end && SameBits(back, value)) return std::copy(buf, end, out);
  }
  auto [last, err] = std::to_chars(buf, buf + sizeof buf, value);
  if (err == std::errc()) return std::copy(buf, last, out);
  *out++ = '0';
  return out;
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

// The scans over a cell's bytes below go 16 bytes at a time where the
// processor has SSE2 (every x86-64), then 8 at a time in a word: most of a
// row's time went into them.

// The width of a text without its trailing blanks (or zero bytes): most of
// a field is its padding.
std::size_t TextWidth(const std::uint8_t* p, std::size_t width) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' '), zero = _mm_setzero_si128();
  while (width >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + width - 16));
    const unsigned pad = unsigned(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, zero))));
    if (pad != 0xFFFF) return width - 16 + unsigned(31 - __builtin_clz(~pad & 0xFFFF)) + 1;
    width -= 16;
  }
#endif
  constexpr std::uint64_t BLANKS = 0x2020202020202020ull;
  while (width >= 8) {
    std::uint64_t last;
    std::memcpy(&last, p + width - 8, 8);
    if (last != BLANKS && last != 0) break;
    width -= 8;
  }
  while (width > 0 && (p[width - 1] == ' ' || p[width - 1] == 0)) --width;
  return width;
}

// Whether every byte is printable ASCII (blank to tilde).
bool PrintableAscii(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // As signed bytes: above 0x1F and below 0x7F (the high ones are negative).
  const __m128i low = _mm_set1_epi8(0x1F), high = _mm_set1_epi8(0x7F);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i in = _mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high));
    if (_mm_movemask_epi8(in) != 0xFFFF) return false;
  }
#endif
  // A byte below the blank or above the tilde sets its high bit (exact for
  // whether any does).
  constexpr std::uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
  std::uint64_t other = 0;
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

// A record's text as UTF-8 at `out` (at most three bytes a byte): zero
// bytes read as blanks, trailing blanks go.
char* PutText(char* out, const std::uint8_t* p, std::size_t width) {
  width = TextWidth(p, width);
  if (PrintableAscii(p, width)) {  // the usual text: itself in UTF-8
    std::memcpy(out, p, width);
    return out + width;
  }
  const auto& table = Utf8Table();
  for (std::size_t i = 0; i < width; ++i) {
    const Utf8Byte& u = table[p[i]];
    std::memcpy(out, u.bytes, 3);
    out += u.length;
  }
  return out;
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

// The quotes of a cell, and whether it holds a comma or a line break.
struct CellBytes {
  std::size_t quotes = 0;
  bool special = false;
};
CellBytes ScanCell(std::string_view cell) {
  CellBytes found;
  std::uint64_t any = 0;  // a comma or line break
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r'),
                lf = _mm_set1_epi8('\n');
  for (; i + 16 <= cell.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell.data() + i));
    any |= unsigned(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, comma), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
    for (unsigned q = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))); q; q &= q - 1)
      ++found.quotes;  // quotes are few
  }
#endif
  for (; i + 8 <= cell.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, cell.data() + i, 8);
    // The high bits summed into the top byte: the count of quotes.
    found.quotes += std::size_t(((BytesEqual(word, '"') >> 7) * 0x0101010101010101ull) >> 56);
    any |= BytesEqual(word, ',') | BytesEqual(word, '\r') | BytesEqual(word, '\n');
  }
  for (; i < cell.size(); ++i) {
    const char c = cell[i];
    found.quotes += c == '"';
    any |= c == ',' || c == '\r' || c == '\n';
  }
  found.special = any != 0;
  return found;
}

// Turns the cell from `start` to `end` into what the CSV holds, in place
// (room for its quotes is after it): quoted where a comma, quote, line break
// or an outer blank needs it, and with a leading ' where a spreadsheet would
// take the text for a formula. The cell's new end.
char* FinishCell(char* start, char* end) {
  const std::string_view cell(start, std::size_t(end - start));
  const CellBytes found = ScanCell(cell);
  const std::size_t quotes = found.quotes;
  const bool defuse = StartsLikeAFormula(cell);
  const bool quote =
      found.special || quotes > 0 || (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!defuse && !quote) return end;
  const std::size_t lead = (quote ? 1 : 0) + (defuse ? 1 : 0);
  if (quotes == 0) {  // the text moves up as a whole
    std::memmove(start + lead, start, cell.size());
    if (quote) *start++ = '"';
    if (defuse) *start = '\'';
    end += lead;
    if (quote) *end++ = '"';
    return end;
  }
  // Widened in place, from the end a stretch between quotes at a time: each
  // quote doubled, the quotes around and the ' in front added.
  char* const newEnd = end + quotes + lead + 1;
  char* to = newEnd;
  char* from = end;
  *--to = '"';
  while (from > start) {
    const void* q = memrchr(start, '"', std::size_t(from - start));
    char* stretch = q ? static_cast<char*>(const_cast<void*>(q)) + 1 : start;
    to -= from - stretch;
    std::memmove(to, stretch, std::size_t(from - stretch));
    from = stretch;
    if (q) {
      *--to = '"';
      *--to = '"';
      --from;
    }
  }
  if (defuse) *--to = '\'';
  *--to = '"';
  return newEnd;
}

// The comments as the comments box shows their lines, in place from
// `start` to `end`: the blank at which each line of `width` ends becomes a
// line break (a word longer than a line is not broken).
void BreakCommentLines(char* start, char* end, std::size_t width) {
  char* pos = start;
  while (std::size_t(end - pos) > width) {
    // The last blank of the line (after its first character) ...
    void* b = memrchr(pos + 1, ' ', width);
    // ... or, for a word longer than the line, the blank after it.
    if (!b) b = std::memchr(pos + 1, ' ', std::size_t(end - pos - 1));
    if (!b) break;
    pos = static_cast<char*>(b);
    *pos++ = '\n';
  }
}

char* PutTextField(char* out, const std::uint8_t* rec, TripField f) {
  const app::TripFieldInfo& info = app::FieldInfo(f);
  const std::uint8_t* p = rec + info.Offset;
  char* end = PutText(out, p, std::size_t(info.Width));
  if (f == TripField::Comments) {
    BreakCommentLines(out, end, COMMENT_LINE_WIDTH);
  } else if (end == out && std::any_of(p, p + info.Width, [](std::uint8_t b) { return b; })) {
    // Blanks typed over a field and a field never typed into read the same,
    // but the log keeps them apart (blanks or zero bytes): one blank stands
    // for the first, an empty cell for the second.
    *end++ = ' ';
  }
  return FinishCell(out, end);
}

}  // namespace

bool FormulaPrefixed(std::string_view cell) {
  return cell.size() > 1 && cell[0] == '\'' && StartsLikeAFormula(cell.substr(1));
}

std::string CommentLines(std::string_view comments, int width) {
  std::string text(comments);
  std::replace(text.begin(), text.end(), '\0', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  BreakCommentLines(text.data(), text.data() + text.size(), std::size_t(std::max(width, 1)));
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

char* PutTripCsvRow(char* out, const std::uint8_t* rec) {
  for (std::size_t i = 0; i < app::TRIP_FIELDS.size(); ++i) {
    const TripField f = TripField(i);
    const std::uint8_t* at = rec + app::TRIP_FIELDS[i].Offset;
    if (i) *out++ = ',';
    switch (app::TRIP_FIELDS[i].Type) {
      case FieldType::Text:
        out = PutTextField(out, rec, f);
        break;
      case FieldType::Int16:
        out = std::to_chars(out, out + NUMBER_MOST, tui::GetInt16LE(at)).ptr;
        break;
      case FieldType::Single:
        out = PutNumber(out, tui::GetSingleLE(at), FormDecimals(f));
        break;
      case FieldType::Double:
        out = PutNumber(out, tui::GetDoubleLE(at), FormDecimals(f));
        break;
    }
  }
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

void AppendTripCsvRow(std::string& row, const std::uint8_t* rec) {
  char buf[TRIP_CSV_ROW_MOST];
  row.append(buf, PutTripCsvRow(buf, rec));
}

void AppendTripCsvRow(std::string& row, const app::TripRecord& rec) {
  AppendTripCsvRow(row, rec.data());
}

std::string TripCsvRow(const app::TripRecord& rec) {
  std::string row;
  row.reserve(400);
  AppendTripCsvRow(row, rec);
  return row;
}

}  // namespace records
