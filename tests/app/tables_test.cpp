/*
 * Checks how a text of 114 whole numbers becomes the chart's bar widths and the sort keys in
 * AppState, and how bad text is refused with a message. The first two tests parse the output of
 * Numbered, whole or damaged, because its values show where each number landed. The third goes
 * through the file-reading calls in a temporary directory, and the last holds the built DBFV4.OVL
 * against the trip record's field table.
 */
#include "app/tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/triprecord.h"
#include "tempdir.h"
#include "tui/screen.h"

using app::TripField;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// 114 numbers: widths 1..24 and 101..115, then keys (k, k + 1, k % 2).
std::string Numbered() {
  // 24 season widths, 15 moon widths and 25 keys of three numbers make 24 + 15 + 75 = 114. The
  // groups are separated differently (comma and blank, blank alone, CR LF, bare comma), so a
  // successful parse shows that each form is accepted.
  std::ostringstream s;
  for (int i = 1; i <= 24; ++i) s << i << (i % 6 ? ", " : "\n");
  for (int i = 0; i < 15; ++i) s << 101 + i << ' ';
  s << "\r\n";
  for (int k = 1; k <= 25; ++k) s << k << ',' << k + 1 << ',' << k % 2 << "\n";
  return s.str();
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that before parsing.
std::string BuiltTablesFile() {
  std::ifstream in(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(TablesFile, NumbersAreReadBandBySeasonThenMoonThenKeys) {
  app::AppState st;
  std::string error;
  ASSERT_TRUE(app::ParseTables(Numbered(), st, error)) << error;
  // Column by column: band 1 holds seasons 1..6 = 1..6, band 2 = 7..12, ...
  EXPECT_EQ(st.BarWidthBySeason[1][1], 1);
  // Number n belongs to season (n - 1) % 6 + 1 and band (n - 1) / 6 + 1, so 24 lands at season 6,
  // band 4.
  EXPECT_EQ(st.BarWidthBySeason[6][1], 6);
  EXPECT_EQ(st.BarWidthBySeason[1][2], 7);
  EXPECT_EQ(st.BarWidthBySeason[6][4], 24);
  EXPECT_EQ(st.BarWidthByMoon[0], 101);
  EXPECT_EQ(st.BarWidthByMoon[14], 115);
  EXPECT_EQ(st.SortKeyTable[1].Offset, 1);
  EXPECT_EQ(st.SortKeyTable[1].Length, 2);
  EXPECT_EQ(st.SortKeyTable[1].Kind, 1);
  EXPECT_EQ(st.SortKeyTable[25].Offset, 25);
  EXPECT_EQ(st.SortKeyTable[25].Kind, 1);
}

TEST(TablesFile, DamagedTextIsRefusedAndNamesTheFault) {
  struct Case {
    std::string text, says;
  } cases[] = {
      {"", "holds 0 of the 114"},
      {Numbered().substr(0, Numbered().rfind("25,")), "holds 111 of the 114"},
      {"1, 2, x3 " + Numbered(), "\"x3\" on line 1 is not a whole number"},
      // Bytes that would steer the terminal are not printed as they are.
      {"\x1B]0;x\x07\x1B[2J\xFF " + Numbered(), "\"?]0;x??[2J?\" on line 1 is not"},
      {"1\n2\n40000 " + Numbered(), "40000 on line 3 does not fit"},
      {"-1 " + Numbered(), "width -1 is negative"},
  };
  for (const auto& c : cases) {
    app::AppState st;
    // A marker value that none of the texts would put here; if it survives, the refused text was
    // not stored half-way.
    st.BarWidthByMoon[0] = 77;
    std::string error;
    EXPECT_FALSE(app::ParseTables(c.text, st, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(st.BarWidthByMoon[0], 77) << "tables changed by a refused file";
  }
  // A key reaching past the record end.
  std::string text = Numbered();
  // Offset 760 plus length 11 ends at 771, one byte past the 770-byte record; a length of 10 would
  // just fit.
  text.replace(text.rfind("25,26,1"), 7, "760,11,0");
  app::AppState st;
  std::string error;
  EXPECT_FALSE(app::ParseTables(text, st, error));
  EXPECT_NE(error.find("sort key 25"), std::string::npos) << error;
}

TEST(TablesFile, MissingOrShortFileStopsStartUpWithAClearMessage) {
  TempDir tmp;
  app::AppState st;
  std::string error;
  EXPECT_FALSE(app::ReadTablesFile("DBFV4.OVL", st, error));
  EXPECT_EQ(error, "it cannot be read (No such file or directory)");

  WriteText("DBFV4.OVL", "1,2,3\n");  // the copy in "." is used first
  try {
    // ReadTablesFile reports through its return value and error text, while LoadTables throws,
    // with the parser's reason inside the longer message.
    app::LoadTables(st);
    FAIL() << "a short table file was accepted";
  } catch (const tui::screen::FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Creelbox cannot use its table file DBFV4.OVL: it holds 3 of the 114 numbers it "
              "must have.");
  }
}

// The shipped tables: key 1 is the trip date, every key matches a field of
// the record (text keys on text, numeric keys on numbers), bars are 1 to 3
// hours wide (8 to 24 half cells at four cells an hour).
TEST(TablesFile, BuiltTablesFitTheRecordAndTheChart) {
  std::string text = BuiltTablesFile();
  ASSERT_FALSE(text.empty()) << "DBFV4.OVL was not built";
  EXPECT_EQ(text.find('#'), std::string::npos);
  app::AppState st;
  std::string error;
  ASSERT_TRUE(app::ParseTables(text, st, error)) << error;

  EXPECT_EQ(st.SortKeyTable[1].Offset, 0);
  EXPECT_EQ(st.SortKeyTable[1].Length, 10);
  EXPECT_EQ(st.SortKeyTable[1].Kind, 0);
  for (int k = 1; k <= 25; ++k) {
    const auto& key = st.SortKeyTable[std::size_t(k)];
    const app::TripFieldInfo* field = nullptr;
    // Finds the field in which the key starts. The fields do not overlap, so at most one can match
    // and the loop needs no break.
    for (const auto& f : app::TRIP_FIELDS)
      if (key.Offset >= f.Offset && key.Offset < f.Offset + f.Width) field = &f;
    ASSERT_NE(field, nullptr) << "key " << k;
    bool text = field->Type == app::FieldType::Text;
    EXPECT_EQ(key.Kind == 0, text) << "key " << k << " on " << field->Name;
    // A text key may start part-way into its field, but a numeric key must cover the whole number,
    // since a part of its bytes has no value of its own.
    if (!text) {
      EXPECT_EQ(key.Offset, field->Offset) << "key " << k;
      EXPECT_EQ(key.Length, field->Width) << "key " << k;
    }
    EXPECT_LE(key.Offset + key.Length, field->Offset + field->Width) << "key " << k;
  }
  for (int s = 1; s <= 6; ++s)
    for (int b = 1; b <= 4; ++b) {
      EXPECT_GE(st.BarWidthBySeason[s][b], 8);
      EXPECT_LE(st.BarWidthBySeason[s][b], 24);
    }
  for (int m = 0; m <= 13; ++m) {
    EXPECT_GE(st.BarWidthByMoon[std::size_t(m)], 8);
    EXPECT_LE(st.BarWidthByMoon[std::size_t(m)], 24);
  }
}
