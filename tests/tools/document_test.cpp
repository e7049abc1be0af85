// The guide documents: how a source becomes the viewer's CP437 text, the
// mistakes the build refuses, and the twelve documents shipped with the
// program (present, current with their sources, of a readable length, each
// under the title its menu item gives it, and the trip-log guide's record
// layout the same as the program's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/triprecord.h"
#include "document_source.h"
#include "tui/cp437.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a built document (each ended by CR LF).
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

rescomp::CompiledDocument Compile(std::string_view source, std::vector<std::string>& errors) {
  return rescomp::CompileDocument("guide.txt", source, errors);
}

// ---- the converter ----

TEST(DocumentSource, ConvertsToCodePage437WithCrLfLines) {
  std::vector<std::string> errors;
  auto doc = Compile("Water 68°F ─ ░▒▓█ ►\nsecond line   \n\nlast", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(doc.Bytes,
            "Water 68\xF8"
            "F \xC4 \xB0\xB1\xB2\xDB \x10\r\nsecond line\r\n\r\nlast\r\n");
  EXPECT_EQ(doc.WideLines, std::vector<bool>(4, false));
}

TEST(DocumentSource, AcceptsCrLfSourcesAByteOrderMarkAndEscapedAt) {
  std::vector<std::string> errors;
  auto doc = Compile("\xEF\xBB\xBFone\r\n@@two\r\n", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(doc.Bytes, "one\r\n@two\r\n");
}

TEST(DocumentSource, LinesOver78ColumnsOnlyInsideAWideBlock) {
  const std::string full(78, 'x'), over(79, 'x');
  std::vector<std::string> errors;
  auto doc = Compile(full + "\n@wide\n" + over + "\n@end wide\n" + full + "\n", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(doc.Bytes, full + "\r\n" + over + "\r\n" + full + "\r\n");
  EXPECT_EQ(doc.WideLines, (std::vector<bool>{false, true, false}));
  // Columns are characters, not UTF-8 bytes: 78 box characters fit.
  std::string boxes;
  for (int i = 0; i < 78; ++i) boxes += "─";
  Compile(boxes, errors);
  EXPECT_TRUE(errors.empty());
}

TEST(DocumentSource, RefusesWhatTheViewerCannotShow) {
  struct Case {
    const char* name;
    std::string source;
    std::string expected;  // a part of the first error
  };
  const Case cases[] = {
      {"no CP437 form", "ok\nfish 🐟\n", "guide.txt:2: column 6: U+1F41F"},
      {"multiplication sign", "2 × 3\n", "U+00D7"},
      {"too wide", std::string(79, 'x') + "\n", "guide.txt:1: line of 79 columns, over 78"},
      {"tab", "a\tb\n", "guide.txt:1: column 2: a tab"},
      {"Ctrl-Z glyph", "go → there\n", "is control code 26"},
      {"escape glyph", "back ←\n", "is control code 27"},
      {"bell glyph", "• item\n", "is control code 7"},
      {"form feed", "page\f\n", "column 5: control character U+000C"},
      {"form feed glyph", "♀\n", "is control code 12"},
      {"broken UTF-8", "a\xC3(\n", "column 2: not UTF-8"},
      {"unknown marker", "@page\n", "unknown marker line"},
      {"unclosed wide", "@wide\nx\n", "guide.txt:1: \"@wide\" without \"@end wide\""},
      {"stray end", "x\n@end wide\n", "\"@end wide\" without \"@wide\""},
      {"empty", "", "the document is empty"},
      {"too long", std::string(4097, '\n'), "4097 lines, over the viewer's 4096"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    Compile(c.source, errors);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors.front().find(c.expected), std::string::npos)
        << c.name << ": " << errors.front();
  }
}

// ---- the documents shipped ----

struct Shipped {
  int number;         // DBFVn.OVL
  const char* title;  // the menu item that opens it
};
// Guides menu items, File > About trip logs, and the More guides pop-up.
const Shipped SHIPPED[] = {
    {6, "Getting started"},         {7, "About trip logs"},
    {8, "Fishing by sun and moon"}, {9, "Lure colour and water"},
    {10, "Knots and rigs"},         {11, "Tournament scoring"},
    {12, "Catch and release"},      {13, "Water temperature and fish"},
    {14, "Weather and barometer"},  {15, "Reading structure and depth"},
    {16, "Night fishing"},          {17, "Boat and safety checklist"},
};

fs::path BuiltDocument(int number) {
  return fs::path(CREELBOX_RESOURCE_DIR) / ("DBFV" + std::to_string(number) + ".OVL");
}

fs::path DocumentSource(int number) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "dbfv%02d-", number);
  for (const auto& entry : fs::directory_iterator(fs::path(CREELBOX_SOURCE_DIR) / "resources/docs"))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
  return {};
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(ShippedDocuments, EveryMenuItemHasAReadableDocument) {
  for (const Shipped& d : SHIPPED) {
    SCOPED_TRACE(BuiltDocument(d.number).filename().string());
    const fs::path source = DocumentSource(d.number);
    ASSERT_FALSE(source.empty()) << "no source resources/docs/dbfvNN-*.txt";
    ASSERT_TRUE(fs::exists(BuiltDocument(d.number)));
    const std::string bytes = ReadAll(BuiltDocument(d.number));

    // Built from its source as it is now.
    std::vector<std::string> errors;
    const auto compiled = rescomp::CompileDocument(source.string(), ReadAll(source), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(bytes, compiled.Bytes);

    // Plain CP437 text: every line ended by CR LF, no other control codes.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = Lines(bytes);
    EXPECT_GE(lines.size(), 60u);
    EXPECT_LE(lines.size(), 400u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 32 || (b != 0 && b != 7 && b != 8 && b != 9 && b != 10 && b != 12 &&
                                b != 13 && b != 26 && b != 27))
            << "line " << i + 1 << " holds control code " << int(b);
      }
      if (!compiled.WideLines[i]) {
        EXPECT_LE(line.size(), 78u) << "line " << i + 1 << " is too wide for the viewer";
      }
    }

    // The title at its head is the one its menu item promises.
    std::string head;
    for (const std::string& line : lines)
      if (line.find_first_not_of(' ') != std::string::npos) {
        head = line;
        break;
      }
    EXPECT_NE(Upper(head).find(Upper(d.title)), std::string::npos) << head;
  }
}

const char* TypeName(app::FieldType t) {
  switch (t) {
    case app::FieldType::Text:
      return "text";
    case app::FieldType::Int16:
      return "int16";
    case app::FieldType::Single:
      return "single";
    case app::FieldType::Double:
      return "double";
  }
  return "";
}

// The trip-log guide as UTF-8 lines ended by "\n" (CP437 would show CR and LF
// as glyphs, so the lines are split first).
std::string AboutTripLogs() {
  std::string text;
  for (const std::string& line : Lines(ReadAll(BuiltDocument(7))))
    text += tui::cp437::ToUtf8(line) + "\n";
  return text;
}

// The getting-started guide's keys are those of the menus: a letter in an
// open menu moves to its item and Enter chooses it.
TEST(ShippedDocuments, GettingStartedSaysALetterMovesToTheItem) {
  std::string text;
  for (const std::string& line : Lines(ReadAll(BuiltDocument(6)))) text += line + "\n";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(\n   letter +([^\n]*))"))) << text;
  EXPECT_NE(m[1].str().find("move"), std::string::npos) << m[1];
  EXPECT_EQ(m[1].str().find("choose"), std::string::npos) << m[1];
}

TEST(ShippedDocuments, TripLogGuideGivesTheRecordLayoutOfTheProgram) {
  // Table rows: offset, length, type, field name.
  const std::regex row(R"(^\s*(\d+)\s+(\d+)\s+(text|int16|single|double)\s+([A-Za-z]+)\s)");
  std::map<std::string, std::tuple<int, int, std::string>> rows;
  std::istringstream in(AboutTripLogs());
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) rows[m[4]] = {std::stoi(m[1]), std::stoi(m[2]), m[3]};
  }
  EXPECT_EQ(rows.size(), std::size_t(app::TRIP_FIELD_COUNT));
  int end = 0;
  for (const app::TripFieldInfo& f : app::TRIP_FIELDS) {
    SCOPED_TRACE(f.Name);
    ASSERT_TRUE(rows.count(f.Name)) << "field missing from the guide's table";
    EXPECT_EQ(rows[f.Name], std::make_tuple(f.Offset, f.Width, std::string(TypeName(f.Type))));
    end = f.Offset + f.Width;
  }
  EXPECT_EQ(end, app::TRIP_RECORD_SIZE);
}

TEST(ShippedDocuments, TripLogGuidesExampleReaderUnpacksTheSameLayout) {
  // The example's struct format: "<" then widths and codes s, h, f, d.
  std::smatch m;
  const std::string text = AboutTripLogs();
  ASSERT_TRUE(std::regex_search(text, m, std::regex("LAYOUT = \"<([0-9shfd]+)\"")));
  std::vector<std::pair<std::string, int>> fields;  // type, width
  const std::string format = m[1];
  for (std::size_t i = 0; i < format.size();) {
    int count = 0;
    bool hasCount = false;
    while (std::isdigit(static_cast<unsigned char>(format[i]))) {
      count = count * 10 + (format[i++] - '0');
      hasCount = true;
    }
    const char code = format[i++];
    if (code == 's') {
      fields.push_back({"text", count});
    } else {
      const auto field = code == 'h'   ? std::pair<std::string, int>{"int16", 2}
                         : code == 'f' ? std::pair<std::string, int>{"single", 4}
                                       : std::pair<std::string, int>{"double", 8};
      for (int k = 0; k < (hasCount ? count : 1); ++k) fields.push_back(field);
    }
  }
  ASSERT_EQ(fields.size(), app::TRIP_FIELDS.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(app::TRIP_FIELDS[i].Name);
    EXPECT_EQ(fields[i].first, TypeName(app::TRIP_FIELDS[i].Type));
    EXPECT_EQ(fields[i].second, app::TRIP_FIELDS[i].Width);
  }
}

}  // namespace
