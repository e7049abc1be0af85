/*
 * Turns one UTF-8 document source into code page 437 text in a single pass over its lines. Each
 * line loses its line end, is checked for a marker, and is then decoded character by character
 * into a buffer holding one byte per column. Mistakes go to the caller's list and the pass carries
 * on with a placeholder, so one run can report many of them. The text and the wide flags grow
 * together, one flag per line kept.
 */
#include "document_source.h"

#include <cstdint>
#include <cstdio>

#include "tui/cp437.h"

namespace rescomp {

namespace {

// Decodes the UTF-8 sequence at text[i], moving i past it; false for a
// malformed sequence (i then moves one byte).
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp) {
  const auto b0 = std::uint8_t(text[i]);
  // The top bits of the lead byte give the number of continuation bytes; -1 marks a byte that
  // cannot start a sequence, such as a stray continuation byte.
  const int extra = b0 < 0x80           ? 0
                    : (b0 >> 5) == 0x6  ? 1
                    : (b0 >> 4) == 0xE  ? 2
                    : (b0 >> 3) == 0x1E ? 3
                                        : -1;
  // A sequence cut short by the end of the text is refused before its missing bytes are read. The
  // caller must keep i below text.size().
  if (extra < 0 || i + std::size_t(extra) >= text.size()) {
    ++i;
    return false;
  }
  // Each continuation byte adds six bits to those of the lead byte: C3 A9 gives 3, then 3 * 64 +
  // 0x29 = U+00E9.
  cp = extra == 0 ? b0 : char32_t(b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    const auto b = std::uint8_t(text[i + std::size_t(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return true;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

// Bytes that would break the document as a text file: the line ends and the
// form feed the viewer treats specially, and the codes a console acts on
// instead of showing them when the file is typed out (bell, backspace, tab,
// DOS's end-of-file mark Ctrl-Z, escape). Their CP437 glyphs (• ◘ ○ ◙ ♀ ♪ → ←)
// are therefore refused too; the other glyphs of codes 1 to 31 (► ◄ ↑ ↓ ...)
// are shown as they are.
bool IsControlByte(std::uint8_t b) {
  return b == 0 || b == 7 || b == 8 || b == 9 || b == 10 || b == 12 || b == 13 || b == 26 ||
         b == 27;
}

}  // namespace

CompiledDocument CompileDocument(std::string_view fileName, std::string_view source,
                                 std::vector<std::string>& errors) {
  CompiledDocument doc;
  auto error = [&](int line, const std::string& message) {
    errors.push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + message);
  };
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);  // a byte-order mark

  bool wide = false;
  int wideStart = 0;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line == "@wide" || line == "@end wide") {
      const bool opens = line == "@wide";
      // Equal values mean an opening inside a block or an end outside one. The state still follows
      // the marker, so later lines are judged by the latest one.
      if (opens == wide)
        error(lineNo, opens ? "\"@wide\" inside a wide block" : "\"@end wide\" without \"@wide\"");
      if (opens) wideStart = lineNo;
      wide = opens;
      continue;
    }
    if (line.substr(0, 2) == "@@") {
      line.remove_prefix(1);
    } else if (!line.empty() && line[0] == '@') {
      error(lineNo, "unknown marker line (\"@wide\", \"@end wide\"; write \"@@\" for a leading @)");
      continue;
    }

    std::string out;
    for (std::size_t i = 0; i < line.size();) {
      char32_t cp = 0;
      // Counted in output bytes, which are one per character, so the column stays right after
      // multi-byte characters. The placeholders below keep that count in step.
      const std::size_t column = out.size() + 1;
      if (!NextCodePoint(line, i, cp)) {
        error(lineNo, "column " + std::to_string(column) + ": not UTF-8");
        out += '?';
        continue;
      }
      if (cp == U'\t') {
        error(lineNo, "column " + std::to_string(column) + ": a tab; use blanks");
        out += ' ';
        continue;
      }
      if (cp < 0x20 || cp == 0x7F) {
        error(lineNo,
              "column " + std::to_string(column) + ": control character " + CodePointName(cp));
        out += '?';
        continue;
      }
      const std::uint8_t b = cp == U' ' ? std::uint8_t(' ') : tui::cp437::FromUnicode(cp);
      if (b == 0) {
        std::string shown;
        tui::cp437::AppendUtf8(shown, cp);
        error(lineNo, "column " + std::to_string(column) + ": " + CodePointName(cp) + " \"" +
                          shown + "\" has no code page 437 form");
        out += '?';
        continue;
      }
      if (IsControlByte(b)) {
        error(lineNo, "column " + std::to_string(column) + ": " + CodePointName(cp) +
                          " is control code " + std::to_string(b) +
                          " in code page 437, which breaks a text file; for arrows use ► ◄ ↑ ↓");
        out += '?';
        continue;
      }
      out += char(b);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Checked after trailing blanks are dropped: 78 columns pass, 79 are reported.
    if (!wide && int(out.size()) > DOCUMENT_COLUMNS)
      error(lineNo, "line of " + std::to_string(out.size()) + " columns, over " +
                        std::to_string(DOCUMENT_COLUMNS) +
                        " (mark a wide table with \"@wide\" ... \"@end wide\")");
    // A line with mistakes is still added, which keeps the line count and WideLines in step.
    doc.Bytes += out;
    doc.Bytes += "\r\n";
    doc.WideLines.push_back(wide);
  }
  if (wide) error(wideStart, "\"@wide\" without \"@end wide\"");
  // A source holding nothing but marker lines counts as empty too.
  if (doc.WideLines.empty()) error(1, "the document is empty");
  if (int(doc.WideLines.size()) > DOCUMENT_MAX_LINES)
    error(lineNo, std::to_string(doc.WideLines.size()) + " lines, over the viewer's " +
                      std::to_string(DOCUMENT_MAX_LINES));
  return doc;
}

}  // namespace rescomp
