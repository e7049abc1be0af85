#include <gtest/gtest.h>

#include <string>

#include "app/triprecord.h"
#include "records/comments.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace virt = tui::virt;
using testing_support::Lines;

class CommentsBoxTest : public testing_support::ScreenTest {
 protected:
  app::TripRecord rec = app::NewTripRecord("06-15-2024");
};

std::string Padded(const std::string& s) { return s + std::string(456 - s.size(), ' '); }

TEST_F(CommentsBoxTest, ShowingARecordStoresItsCommentsWithSingleBlanks) {
  rec.SetComments("two  words");
  int lastKey = 1234;
  records::CommentsBox(rec, -1, lastKey);
  EXPECT_EQ(lastKey, 1234);
  EXPECT_EQ(rec.Comments(), Padded("two words"));
  EXPECT_EQ(virt::RowText(16, 4, 12), "two  words  ");
}

TEST_F(CommentsBoxTest, ZeroBytesReadAsBlanks) {
  // A record written by other software may hold zero bytes in the comments.
  std::fill(rec.Bytes.begin() + 314, rec.Bytes.end(), 0);
  const char text[] = "old note";
  std::copy(text, text + 8, rec.Bytes.begin() + 314);
  int lastKey = 0;
  records::CommentsBox(rec, -1, lastKey);
  EXPECT_EQ(rec.Comments(), Padded("old note"));
}

TEST_F(CommentsBoxTest, EditingEndsOnEscPgUpPgDnWithTheirCodes) {
  struct {
    int scan;  // 0: Esc
    int code;
  } ends[] = {
      {0, records::KEY_ESC}, {virt::PGUP, records::KEY_PGUP}, {virt::PGDN, records::KEY_PGDN}};
  for (auto e : ends) {
    virt::Text("abc");
    if (e.scan)
      virt::ExtKey(std::uint8_t(e.scan));
    else
      virt::Key(virt::ESC);
    int lastKey = 0;
    rec.SetComments("");
    records::CommentsBox(rec, 0, lastKey);
    EXPECT_EQ(lastKey, e.code);
    EXPECT_EQ(rec.Comments(), Padded("abc"));
  }
}

TEST_F(CommentsBoxTest, TypedTextWrapsOnTheScreenAndIsStoredAsOneParagraph) {
  std::string words;
  for (int i = 0; i < 16; ++i) words += "word" + std::to_string(i % 10) + " ";  // 96 characters
  virt::Text(words);
  virt::Key(virt::ENTER);  // splits nothing useful at the end of line 2, adds a line
  virt::Text("last");
  virt::ExtKey(virt::PGDN);
  int lastKey = 0;
  records::CommentsBox(rec, 0, lastKey);
  EXPECT_EQ(virt::RowText(16, 4, 74).substr(0, 12), "word0 word1 ");
  EXPECT_EQ(virt::RowText(17, 4, 10), "word2 word");
  EXPECT_EQ(virt::RowText(18, 4, 4), "last");
  EXPECT_EQ(rec.Trimmed(app::TripField::Comments), words + "last");
}

TEST_F(CommentsBoxTest, SoundsAndCursor) {
  virt::Key(3);  // Ctrl+C means nothing here: the error tone
  for (int i = 0; i < 5; ++i) {
    virt::Text("x");
    virt::Key(virt::ENTER);
  }
  virt::Key(virt::ENTER);  // on the last line: the beep
  virt::ExtKey(virt::INS);
  virt::ExtKey(virt::PGDN);
  int bells = virt::Bells();
  int lastKey = 0;
  tui::screen::SetCursor(3, 9);
  records::CommentsBox(rec, 0, lastKey);
  ASSERT_FALSE(virt::Tones().empty());
  EXPECT_EQ(virt::Tones().front().hz, 999);
  EXPECT_EQ(virt::Tones().front().ms, 55);
  EXPECT_GE(virt::Bells(), bells + 1);
  EXPECT_EQ(tui::screen::CursorRow(), 3);  // back where the form had it
  EXPECT_EQ(tui::screen::CursorCol(), 9);
  EXPECT_EQ(rec.Trimmed(app::TripField::Comments), "x x x x x");
}

// A key held down in a full box: every repeat is refused, and a tone for each
// would keep the editor busy long after the key is let go.
TEST_F(CommentsBoxTest, AHeldKeyInAFullBoxSoundsOnceNotOncePerRepeat) {
  rec.SetComments(std::string(6 * 74 + 5, 'w'));  // six full lines of one long word
  virt::ExtKey(virt::END);
  for (int i = 0; i < 30; ++i) virt::Text("z");
  virt::ExtKey(virt::PGDN);
  int lastKey = 0;
  records::CommentsBox(rec, 0, lastKey);
  EXPECT_EQ(virt::Tones().size(), 1u);
  EXPECT_EQ(lastKey, records::KEY_PGDN);
  EXPECT_EQ(rec.Trimmed(app::TripField::Comments).find('z'), std::string::npos);
}

}  // namespace
