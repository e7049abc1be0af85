/*
 * Packs screen cells into two run-length coded streams and restores them. CompressCells splits the
 * cells and appends both streams to one buffer, and DecompressCells needs the two lengths it
 * returns to find where the second begins.
 */
#include "savebuf.h"

#include "tui_bytes.h"

namespace tui::detail {

std::size_t CompressStream(const std::uint8_t* bytes, std::size_t n, std::uint8_t marker,
                           std::vector<std::uint8_t>& out) {
  const std::size_t before = out.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = bytes[i];
    std::size_t run = 1;
    while (i + run < n && bytes[i + run] == b && run < 0xFFFF) ++run;
    // A code takes four bytes, so shorter runs are cheaper copied. Five blanks become marker,
    // 0x20, 5, 0; a run above 65535 is split into several codes.
    if (run >= 4 || b == marker) {
      std::uint8_t code[4] = {marker, b, 0, 0};
      PutUint16LE(code + 2, std::uint16_t(run));
      out.insert(out.end(), code, code + 4);
    } else {
      out.insert(out.end(), run, b);
    }
    i += run;
  }
  return out.size() - before;
}

bool DecompressStream(const std::uint8_t* coded, std::size_t len, std::uint8_t marker,
                      std::uint8_t* dest, std::size_t n) {
  std::size_t in = 0, out = 0;
  while (out < n) {
    if (in >= len) return false;
    const std::uint8_t b = coded[in++];
    if (b != marker) {
      dest[out++] = b;
      continue;
    }
    if (in + 3 > len) return false;
    const std::uint8_t value = coded[in];
    const std::size_t run = GetUint16LE(coded + in + 1);
    in += 3;
    // Checked before writing, so a bad count cannot write past dest.
    if (run > n - out) return false;
    for (std::size_t k = 0; k < run; ++k) dest[out++] = value;
  }
  return true;
}

CompressedArea CompressCells(const screen::Cell* cells, std::size_t n) {
  std::vector<std::uint8_t> attrs(n), chars(n);
  for (std::size_t i = 0; i < n; ++i) {
    attrs[i] = screen::CellAttr(cells[i]);
    chars[i] = screen::CellChar(cells[i]);
  }
  CompressedArea area;
  area.attrLen = CompressStream(attrs.data(), n, ATTR_MARKER, area.bytes);
  area.charLen = CompressStream(chars.data(), n, CHAR_MARKER, area.bytes);
  return area;
}

bool DecompressCells(const std::uint8_t* coded, std::size_t attrLen, std::size_t charLen,
                     screen::Cell* cells, std::size_t n) {
  // Every cell is written even on failure: positions not decoded become blanks with attribute
  // 0x07, and a failed attribute stream leaves all characters blank.
  std::vector<std::uint8_t> attrs(n, 0x07), chars(n, ' ');
  const bool ok = DecompressStream(coded, attrLen, ATTR_MARKER, attrs.data(), n) &&
                  DecompressStream(coded + attrLen, charLen, CHAR_MARKER, chars.data(), n);
  for (std::size_t i = 0; i < n; ++i) cells[i] = screen::MakeCell(chars[i], attrs[i]);
  return ok;
}

}  // namespace tui::detail
