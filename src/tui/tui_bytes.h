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

inline std::string TrimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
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
