// Code page 437 to Unicode and back, including the glyphs of codes 1-31 and
// 127 that DOS shows for control codes. Used by the terminal backend for output
// and typed characters, and by tests to read the virtual screen as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui::cp437 {

// Unicode code point shown for a cell byte (0 and 255 show as blanks).
char32_t ToUnicode(std::uint8_t ch);
// CP437 byte for a code point; 0 when it has no CP437 form.
std::uint8_t FromUnicode(char32_t cp);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// A CP437 byte string as UTF-8.
std::string ToUtf8(std::string_view cp437);
// A UTF-8 string as CP437 bytes (characters without a CP437 form dropped).
std::string FromUtf8(std::string_view utf8);

}  // namespace tui::cp437
