// Reading source files into blocks, and handing each block to its kind.
#include "source.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "tui/cp437.h"

namespace rescomp {

// The table is built on the first call and lives to the end of the program, so the SourceKind
// pointers that KindOf and SplitBlocks hand out stay valid.
const std::vector<SourceKind>& SourceKinds() {
  static const std::vector<SourceKind> kinds = {
      {"menubar", CompileMenuBar},
      {"popup", CompilePopup},
      {"colours", CompileColours},
      {"form", CompileForm},
  };
  return kinds;
}

// Both overloads end here and only append, so compiling goes on after an error and a caller learns
// of failure from a non-empty errors list.
void Diagnostics::Error(const std::string& file, int line, const std::string& message) {
  errors.push_back(file + ":" + std::to_string(line) + ": " + message);
}

void Diagnostics::Error(const Block& block, const Line& line, const std::string& message) {
  Error(block.file, line.number, message);
}

namespace {

// Gives 0 to 15, or -1 for a character that is not a hex digit; SplitLine and ParseNumber both
// test for the negative value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values, which a plain char above 0x7F can have.
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
std::size_t CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Splits one line; false with a message when a quote is not closed or an
// escape or a character cannot be stored.
bool SplitLine(std::string_view text, std::vector<Word>& words, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only between words, so a # inside quotes is kept as text.
    if (c == '#') break;
    Word word;
    if (c == '"') {
      word.quoted = true;
      ++i;
      std::string raw;  // UTF-8 runs, with escaped bytes kept apart
      std::string out;
      // Converts the pending UTF-8 run and appends it to out. Code page 437 takes one byte a
      // character, so a byte count that differs from the character count means something was not
      // converted.
      auto flush = [&]() -> bool {
        std::string bytes = tui::cp437::FromUtf8(raw);
        if (bytes.size() != CodePoints(raw)) {
          error = "a character in \"" + raw + "\" has no code page 437 form";
          return false;
        }
        out += bytes;
        raw.clear();
        return true;
      };
      bool closed = false;
      while (i < text.size()) {
        char d = text[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // A backslash that ends the line has nothing to escape; it is taken as text and the line
        // then fails as not closed.
        if (d == '\\' && i + 1 < text.size()) {
          char e = text[i + 1];
          if (e == '"' || e == '\\') {
            raw += e;
            i += 2;
            continue;
          }
          if (e == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
              HexDigit(text[i + 3]) >= 0) {
            // The run before the escape must go out first to keep the order. The escaped byte then
            // skips the conversion, since it is already a stored code: \xC4 gives 12 * 16 + 4 =
            // 196.
            if (!flush()) return false;
            out += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 4;
            continue;
          }
          error = "unknown escape in a quoted text (use \\\" \\\\ or \\xNN)";
          return false;
        }
        raw += d;
        ++i;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      if (!flush()) return false;
      word.text = out;
    } else {
      // A quote or # also ends a bare word, so ab"cd" makes two words and 12#x leaves 12 and a
      // comment.
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
             text[i] != '#' && text[i] != '"')
        word.text += text[i++];
    }
    // An empty quoted text is still pushed, as a word with no characters.
    words.push_back(std::move(word));
  }
  return true;
}

// The match is exact, case included. A quoted first word is never a keyword, so a line that starts
// with the text "popup" stays inside its block.
const SourceKind* KindOf(const Line& line) {
  if (line.words.empty() || line.words[0].quoted) return nullptr;
  for (const SourceKind& kind : SourceKinds())
    if (line.words[0].text == kind.keyword) return &kind;
  return nullptr;
}

}  // namespace

std::vector<std::pair<const SourceKind*, Block>> SplitBlocks(std::string_view fileName,
                                                             std::string_view text,
                                                             Diagnostics& diag) {
  std::string file(fileName);
  std::vector<std::pair<const SourceKind*, Block>> blocks;
  int number = 0;
  std::size_t start = 0;
  // The <= lets an empty source, or the empty rest after a final newline, pass once as a line
  // without words; the break below then ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    Line line;
    line.number = number;
    std::string error;
    if (!SplitLine(text.substr(start, end - start), line.words, error)) {
      // The faulty line joins no block, but reading goes on so that one run reports the errors of
      // later lines too.
      diag.Error(file, number, error);
    } else if (!line.words.empty()) {
      if (const SourceKind* kind = KindOf(line)) {
        // The keyword line is moved in first, which makes it lines[0]; BlockResourceNumber and
        // ClaimResource rely on that.
        blocks.push_back({kind, Block{file, {}}});
        blocks.back().second.lines.push_back(std::move(line));
      } else if (blocks.empty()) {
        std::string keywords;
        for (const SourceKind& k : SourceKinds())
          keywords += (keywords.empty() ? "" : ", ") + std::string(k.keyword);
        diag.Error(
            file, number,
            "\"" + line.words[0].text + "\" outside a block (blocks start with " + keywords + ")");
      } else {
        blocks.back().second.lines.push_back(std::move(line));
      }
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return blocks;
}

void CompileSource(std::string_view fileName, std::string_view text, tui::res::ResourceImage& image,
                   Diagnostics& diag) {
  // Blocks are compiled in source order even when splitting reported errors, so the image is
  // usable only if diag is still empty afterwards.
  for (auto& [kind, block] : SplitBlocks(fileName, text, diag)) kind->compile(block, image, diag);
}

bool WriteResourceFile(const std::string& output, const tui::res::Bytes& bytes,
                       std::string& error) {
  std::string temp = output + ".tmp";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Buffered bytes reach the file only at close: its failure is a failed write.
  out.close();
  // A stream keeps its failure state, so this one test covers opening, writing and closing.
  if (!out) {
    error = "cannot write " + temp;
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    error = "cannot replace " + output;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// On failure value is left as it was. A sign is not a digit and fails, and so does a bare "0x",
// which is too short for the hex branch and is read as decimal.
bool ParseNumber(const std::string& word, long max, long& value) {
  if (word.empty()) return false;
  long v = 0;
  std::size_t i = 0;
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    i = 2;
  }
  for (; i < word.size(); ++i) {
    int d = base == 16 ? HexDigit(word[i])
                       : (std::isdigit(static_cast<unsigned char>(word[i])) ? word[i] - '0' : -1);
    if (d < 0) return false;
    v = v * base + d;
    // Testing after each digit stops a long number early, before v can grow far past max: with max
    // 32767 in hex, v never exceeds 32767 * 16 + 15.
    if (v > max) return false;
  }
  value = v;
  return true;
}

int BlockResourceNumber(const Block& block, Diagnostics& diag) {
  const Line& head = block.lines[0];
  long n = 0;
  // ParseNumber accepts 0, hence the separate test for n < 1; 0 stays free to mean an error to the
  // caller.
  if (head.words.size() < 2 || head.words[1].quoted || !ParseNumber(head.words[1].text, 32767, n) ||
      n < 1) {
    diag.Error(block, head, head.words[0].text + " needs a resource number 1..32767");
    return 0;
  }
  return int(n);
}

// Only looks and stores nothing: a number counts as taken once its slot in the image is filled, so
// a compiler must store one resource before the next is checked. Section and resource count from
// 1, so the 0 of a failed BlockResourceNumber must not be passed in.
bool ClaimResource(const Block& block, int section, int resource, tui::res::ResourceImage& image,
                   Diagnostics& diag) {
  // A section or slot past the end of its list has not been filled yet and is free. Resource 3 is
  // looked up at list[2], after the size test.
  if (std::size_t(section) <= image.sections.size()) {
    const auto& list = image.sections[section - 1];
    if (std::size_t(resource) <= list.size() && list[resource - 1]) {
      diag.Error(
          block, block.lines[0],
          block.lines[0].words[0].text + " " + std::to_string(resource) + " is defined twice");
      return false;
    }
  }
  return true;
}

}  // namespace rescomp
