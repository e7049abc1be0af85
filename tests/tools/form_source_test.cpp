// Form sources: what the compiler writes, that the form reader takes it back
// unchanged, and the mistakes an editor of a form is told about.
#include <gtest/gtest.h>

#include "source.h"
#include "tui/form_internal.h"
#include "tui/resfile.h"
#include "tui/tui.h"

namespace {

using namespace tui;

// Takes a form source through the full trip: compile, build the resource file, find the form
// again, parse its objects. The lookup is fixed to form 6, so a source that compiles must define
// that number. On a compile error the list comes back empty and no file is built; the messages
// replace whatever the errors vector held.
std::vector<form::FormObject> CompileForm(std::string_view text,
                                          std::vector<std::string>* errors = nullptr) {
  res::ResourceImage image;
  rescomp::Diagnostics diag;
  rescomp::CompileSource("form.txt", text, image, diag);
  if (errors) *errors = diag.errors;
  std::vector<form::FormObject> objects;
  if (!diag.errors.empty()) return objects;
  res::Bytes bytes;
  std::string error;
  EXPECT_TRUE(res::BuildResourceFile(image, bytes, error)) << error;
  std::size_t body = 0;
  // A result of 0 means found, and body then is the offset where the form starts. The parser gets
  // everything from there to the end of the file, not the form's own length.
  EXPECT_EQ(res::SeekResource(bytes, res::SECTION_FORMS, 6, body), 0);
  EXPECT_TRUE(form::ParseFormObjects(bytes.data() + body, bytes.size() - body, objects));
  return objects;
}

TEST(FormSource, ObjectsAndTheirDefaults) {
  auto objects = CompileForm(
      "form 6 record 40   # the sort panel\n"
      "  1 field  at 2 24 width 2 type int16 offset 0 topic 52 hot K\n"
      "  2 radio  at 4 3 \"Ascending\"  hot A group 1 offset 2\n"
      "  3 radio  at 5 3 \"Descending\" hot D group 1\n"
      "  4 field  at 6 3 type date\n"
      "  5 field  at 7 3 type mask 19 width 12\n"
      "  6 field  at 8 3 width 6 decimals 2 type single attr 0x1F focus-attr 0x70\n"
      "  7 list   at 9 3 rows 7 cols 30 list 2 skip\n"
      "  8 button at 17 5 \"Ok\" hot O group 2\n");
  // Stops here if the compile failed, since the empty list would otherwise be indexed below.
  ASSERT_EQ(objects.size(), 8u);
  const auto& f = objects[0];
  EXPECT_EQ(f.kind, OBJ_FIELD);
  EXPECT_EQ(f.dataType, TYPE_INT16);
  EXPECT_EQ(f.row, 2);
  EXPECT_EQ(f.col, 24);
  EXPECT_EQ(f.helpTopic, 52);
  EXPECT_EQ(f.hot, 'K');
  EXPECT_EQ(f.size, 2);
  EXPECT_EQ(objects[1].label, "Ascending");
  EXPECT_EQ(objects[1].width, 12);  // label + "( )"
  EXPECT_EQ(objects[2].offset, 2);  // the group's word
  EXPECT_EQ(objects[3].dataType, TYPE_MASK_DATE);
  EXPECT_EQ(objects[3].width, 10);  // the mask's length
  // Objects without an offset follow one another: the radio group's word at 2 ends at 4, the
  // date's 10 bytes end at 14, and the next field starts there.
  EXPECT_EQ(objects[3].offset, 4);  // next free byte
  EXPECT_EQ(objects[4].dataType, 19);
  EXPECT_EQ(objects[4].offset, 14);
  EXPECT_EQ(objects[5].size, 4);
  EXPECT_EQ(objects[5].attr, 0x1F);
  EXPECT_EQ(objects[5].focusAttr, 0x70);
  EXPECT_EQ(objects[6].kind, OBJ_LISTBOX);
  // A list box reuses the field members: rows are kept in width, columns in decimals and the
  // list's number in group. The word skip shows up as focus 0.
  EXPECT_EQ(objects[6].width, 7);
  EXPECT_EQ(objects[6].decimals, 30);
  EXPECT_EQ(objects[6].group, 2);
  EXPECT_EQ(objects[6].focus, 0);
  EXPECT_EQ(objects[7].width, 6);  // "< Ok >"
  EXPECT_EQ(objects[7].offset, 32);
}

TEST(FormSource, MistakesAreReported) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each line holds a single mistake and is compiled inside a 40-byte record. The offset case, for
  // example, would end at 20 + 30 = 50.
  const Case cases[] = {
      {"1 thing at 1 1", "needs a kind"},
      {"1 field width 4", "needs \"at ROW COLUMN\""},
      {"1 field at 1 1", "needs its width"},
      {"1 field at 1 1 width 4 type money", "unknown type"},
      {"1 field at 1 1 type date width 8", "10 wide"},
      {"1 field at 1 1 width 200", "at most 132 wide"},
      {"1 field at 1 1 width 4 decimals 2 type text", "decimals are for numeric types"},
      {"1 button at 1 1 hot O", "needs its label"},
      {"1 button at 1 1 \"Cancel\" hot O", "hot letter O is not in the label"},
      {"1 button at 1 1 \"A label that is much too long\"", "at most 20 characters"},
      {"1 list at 1 1 rows 5 cols 20 list 6", "list 1..5"},
      {"1 vscroll at 1 1", "length"},
      {"1 field at 1 1 width 30 offset 20", "outside the record of 40 bytes"},
      {"0 field at 1 1 width 2", "object number"},
      {"1 button at 1 1 \"Ok\" type text", "only fields have a type"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    CompileForm(std::string("form 6 record 40\n  ") + c.line + "\n", &errors);
    // Exactly one message: a mistake must not set off further ones.
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.line << " gave " << errors[0];
    EXPECT_EQ(errors[0].rfind("form.txt:2: ", 0), 0u) << errors[0];
  }
  std::vector<std::string> errors;
  // The two fields stand on different rows, so the repeated object number is the only clash. The
  // header gives no record size, and that alone must not raise an error.
  CompileForm("form 6\n  1 field at 1 1 width 2\n  1 field at 2 1 width 2\n", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("defined twice"), std::string::npos);
}

}  // namespace
