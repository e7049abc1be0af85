// The one byte codec of every Creelbox file: little-endian numbers (16-bit
// signed integers, IEEE single and double precision) and fixed-width text
// fields in byte buffers, whatever the host's byte order. A record layout is
// a table of Field entries over these (offset, width, kind), never a struct
// cast over the bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tui {

inline std::int16_t GetInt16LE(const std::uint8_t* p) {
  return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}
inline void PutInt16LE(std::uint8_t* p, std::int16_t v) {
  auto u = std::uint16_t(v);
  p[0] = std::uint8_t(u);
  p[1] = std::uint8_t(u >> 8);
}
inline std::uint32_t GetUint32LE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline void PutUint32LE(std::uint8_t* p, std::uint32_t u) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(u >> (8 * i));
}
inline std::int32_t GetInt32LE(const std::uint8_t* p) { return std::int32_t(GetUint32LE(p)); }
inline void PutInt32LE(std::uint8_t* p, std::int32_t v) { PutUint32LE(p, std::uint32_t(v)); }
inline std::uint64_t GetUint64LE(const std::uint8_t* p) {
  return std::uint64_t(GetUint32LE(p)) | std::uint64_t(GetUint32LE(p + 4)) << 32;
}
inline void PutUint64LE(std::uint8_t* p, std::uint64_t u) {
  PutUint32LE(p, std::uint32_t(u));
  PutUint32LE(p + 4, std::uint32_t(u >> 32));
}
inline float GetSingleLE(const std::uint8_t* p) { return std::bit_cast<float>(GetUint32LE(p)); }
inline void PutSingleLE(std::uint8_t* p, float v) {
  PutUint32LE(p, std::bit_cast<std::uint32_t>(v));
}
inline double GetDoubleLE(const std::uint8_t* p) { return std::bit_cast<double>(GetUint64LE(p)); }
inline void PutDoubleLE(std::uint8_t* p, double v) {
  PutUint64LE(p, std::bit_cast<std::uint64_t>(v));
}

// A fixed-width text field: the bytes as they stand, a zero byte read as a
// blank (fields nobody typed into stay zero bytes in the file).
inline std::string GetText(const std::uint8_t* p, std::size_t width) {
  std::string s(reinterpret_cast<const char*>(p), width);
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}
// Writes text blank padded to the field's width, cut when longer.
inline void PutText(std::uint8_t* p, std::size_t width, std::string_view text) {
  std::size_t n = text.size() < width ? text.size() : width;
  std::memcpy(p, text.data(), n);
  std::memset(p + n, ' ', width - n);
}

// Trimming. What counts as blank differs by where the text comes from, so
// the caller says it:
enum class Blanks : std::uint8_t {
  Spaces,      // ' ' only: text the program wrote itself
  SpacesNuls,  // ' ' and zero bytes: a fixed-width field nobody typed into
  SpacesTabs,  // ' ' and tabs: text a user or a spreadsheet wrote
  FieldFill,   // ' ', zero bytes, 0xFF and tabs: any filler of a stored field
};
constexpr bool IsBlank(char c, Blanks blanks) {
  switch (blanks) {
    case Blanks::Spaces:
      return c == ' ';
    case Blanks::SpacesNuls:
      return c == ' ' || c == '\0';
    case Blanks::SpacesTabs:
      return c == ' ' || c == '\t';
    case Blanks::FieldFill:
      return c == ' ' || c == '\0' || c == '\t' || c == '\xFF';
  }
  return false;
}
// The text without blanks at its end, its start, or both.
constexpr std::string_view TrimRightView(std::string_view s, Blanks blanks = Blanks::Spaces) {
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1], blanks)) --end;
  return s.substr(0, end);
}
constexpr std::string_view TrimLeftView(std::string_view s, Blanks blanks = Blanks::Spaces) {
  std::size_t start = 0;
  while (start < s.size() && IsBlank(s[start], blanks)) ++start;
  return s.substr(start);
}
constexpr std::string_view TrimView(std::string_view s, Blanks blanks = Blanks::Spaces) {
  return TrimLeftView(TrimRightView(s, blanks), blanks);
}
inline std::string TrimRight(std::string_view s, Blanks blanks = Blanks::Spaces) {
  return std::string(TrimRightView(s, blanks));
}
inline std::string TrimLeft(std::string_view s, Blanks blanks = Blanks::Spaces) {
  return std::string(TrimLeftView(s, blanks));
}
inline std::string Trim(std::string_view s, Blanks blanks = Blanks::Spaces) {
  return std::string(TrimView(s, blanks));
}

inline std::uint16_t GetUint16LE(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
inline void PutUint16LE(std::uint8_t* p, std::uint16_t v) { PutInt16LE(p, std::int16_t(v)); }

// One field of a record layout: where it lies and how it is stored.
enum class FieldKind : std::uint8_t { Text, Int16, Single, Double };
struct RecordField {
  const char* name;
  int offset;
  int width;  // bytes
  FieldKind kind;
};

}  // namespace tui
