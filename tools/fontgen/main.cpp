// Converts a console font (PSF 1 or 2, gzip-compressed, with a Unicode table)
// into the program's glyph table in code page 437 order, as a C++ source,
// and draws the program's icon with it as a PNG.
//   fontgen FONT.psf.gz GLYPHS.cpp ICON.png
// A code page 437 character the font lacks is an error: a glyph drawn by hand
// or borrowed from another character would show the wrong thing.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tui/cp437.h"
#include "tui/screen_raster.h"

namespace {

using tui::raster::GLYPH_H;

std::vector<std::uint8_t> ReadGzip(const char* path) {
  std::vector<std::uint8_t> data;
  gzFile f = gzopen(path, "rb");
  if (!f) return data;
  std::uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return data;
}

struct Font {
  int count = 0, height = 0, width = 0, stride = 0;
  std::size_t glyphsAt = 0;
  std::map<char32_t, int> unicode;  // code point -> glyph
};

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// One UTF-8 sequence of a PSF 2 table; advances `i`.
char32_t Utf8At(const std::vector<std::uint8_t>& d, std::size_t& i) {
  std::uint8_t b = d[i++];
  int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t cp = more == 0 ? b : b & (0x3F >> more);
  while (more-- > 0 && i < d.size()) cp = cp << 6 | (d[i++] & 0x3F);
  return cp;
}

bool ParseFont(const std::vector<std::uint8_t>& d, Font& font) {
  if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.count = d[2] & 1 ? 512 : 256;
    font.height = d[3];
    font.width = 8;
    font.stride = font.height;
    font.glyphsAt = 4;
    if (!(d[2] & 2)) return false;
    std::size_t i = 4 + std::size_t(font.count) * font.height;
    for (int g = 0; g < font.count && i + 1 < d.size(); i += 2) {
      const char32_t u = d[i] | d[i + 1] << 8;
      if (u == 0xFFFF)
        ++g;
      else if (u != 0xFFFE)
        font.unicode.emplace(u, g);
    }
    return true;
  }
  if (d.size() > 32 && Le32(d, 0) == 0x864AB572) {
    const std::uint32_t header = Le32(d, 8), flags = Le32(d, 12);
    font.count = int(Le32(d, 16));
    font.stride = int(Le32(d, 20));
    font.height = int(Le32(d, 24));
    font.width = int(Le32(d, 28));
    font.glyphsAt = header;
    if (!(flags & 1)) return false;
    std::size_t i = header + std::size_t(font.count) * font.stride;
    for (int g = 0; g < font.count && i < d.size();) {
      if (d[i] == 0xFF) {
        ++g;
        ++i;
      } else if (d[i] == 0xFE) {
        ++i;
      } else {
        font.unicode.emplace(Utf8At(d, i), g);
      }
    }
    return true;
  }
  return false;
}

void WriteSource(const char* path, const tui::raster::Glyphs& glyphs, const char* fontPath) {
  std::ofstream out(path);
  out << "// Written by fontgen from " << fontPath << ": do not edit.\n"
      << "#include \"tui/screen_font.h\"\n\nnamespace tui::font {\n"
      << "const raster::Glyphs GLYPHS = {\n";
  for (int ch = 0; ch < 256; ++ch) {
    out << "    {";
    for (int r = 0; r < GLYPH_H; ++r) out << (r ? ", " : "") << int(glyphs[ch][r]);
    out << "},\n";
  }
  out << "};\n}  // namespace tui::font\n";
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  std::uint32_t n = std::uint32_t(data.size());
  for (int s = 24; s >= 0; s -= 8) png += char(n >> s);
  std::string body = std::string(type, 4) + data;
  png += body;
  std::uint32_t crc =
      std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  for (int s = 24; s >= 0; s -= 8) png += char(crc >> s);
}

bool WritePng(const char* path, const std::vector<std::uint32_t>& pixels, int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = pixels[std::size_t(y * w + x)];
      raw += char(p >> 16);
      raw += char(p >> 8);
      raw += char(p);
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &size,
               reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size())) != Z_OK)
    return false;
  packed.resize(size);
  std::string header;
  for (std::uint32_t v : {std::uint32_t(w), std::uint32_t(h)})
    for (int s = 24; s >= 0; s -= 8) header += char(v >> s);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << png;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen FONT.psf.gz GLYPHS.cpp ICON.png\n");
    return 2;
  }
  const std::vector<std::uint8_t> data = ReadGzip(argv[1]);
  Font font;
  if (!ParseFont(data, font) || font.width != 8 || font.height != GLYPH_H) {
    std::fprintf(stderr, "fontgen: %s is not an 8 x 16 console font with a Unicode table\n",
                 argv[1]);
    return 1;
  }
  static tui::raster::Glyphs glyphs{};
  int missing = 0;
  for (int ch = 1; ch < 255; ++ch) {
    const char32_t cp = tui::cp437::ToUnicode(std::uint8_t(ch));
    auto it = font.unicode.find(cp == 0xA0 ? U' ' : cp);
    if (it == font.unicode.end()) {
      std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X (code page 437 %d)\n", argv[1],
                   unsigned(cp), ch);
      ++missing;
      continue;
    }
    const std::size_t at = font.glyphsAt + std::size_t(it->second) * font.stride;
    for (int r = 0; r < GLYPH_H; ++r) glyphs[ch][r] = data[at + std::size_t(r)];
  }
  if (missing) return 1;
  // 0 and 255 are blanks on the text screen: their glyphs stay empty.
  WriteSource(argv[2], glyphs, argv[1]);
  if (!WritePng(argv[3], tui::raster::IconPixels(glyphs), tui::raster::ICON_COLS * 8,
                tui::raster::ICON_ROWS * GLYPH_H)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
