// Form 4 of the resource file against the trip record's layout: every field
// edits exactly its own bytes, in record order, in a place of the form that
// the comments box and the key legend leave free.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/triprecord.h"
#include "support/screen_test.h"
#include "tui/form_internal.h"
#include "tui/tui.h"

namespace {

class TripFormTest : public testing_support::ScreenTest {};

int StorageType(app::FieldType t) {
  switch (t) {
    case app::FieldType::Int16:
      return tui::TYPE_INT16;
    case app::FieldType::Single:
      return tui::TYPE_SINGLE;
    case app::FieldType::Double:
      return tui::TYPE_DOUBLE;
    default:
      return 0;
  }
}

TEST_F(TripFormTest, FieldsFollowTheRecordLayout) {
  tui::InitForms();
  tui::OpenWindow(1, 1, 25, 80, 0x1B, 2, 0, 0);
  int window = tui::CurrentWindow();
  app::TripRecord rec;
  tui::BindFormBuffer(window, rec.Bytes);
  ASSERT_EQ(tui::LoadForm(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL", 4, window), 0);
  auto objects = tui::form::ObjectsOf(window);
  ASSERT_EQ(objects.size(), 28u);
  std::set<std::pair<int, int>> cells;
  for (int n = 1; n <= 28; ++n) {
    const auto& o = *objects[std::size_t(n - 1)];
    const auto& f = app::TRIP_FIELDS[std::size_t(n - 1)];
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(o.number, n);
    EXPECT_EQ(o.kind, tui::OBJ_FIELD);
    EXPECT_EQ(o.offset, f.Offset);
    EXPECT_EQ(tui::form::ValueSize(o), f.Width);
    if (f.Type == app::FieldType::Text) {
      EXPECT_TRUE(o.dataType == tui::TYPE_TEXT || o.dataType >= tui::FIRST_MASK);
      if (o.dataType == tui::TYPE_TEXT) {
        EXPECT_EQ(o.width, f.Width);  // nothing typed is cut
      }
    } else {
      EXPECT_EQ(o.dataType, StorageType(f.Type));
    }
    // Above the comments box (window rows 14 to 21) and inside the frame.
    EXPECT_GE(o.row, 1);
    EXPECT_LE(o.row, 13);
    EXPECT_GE(o.col, 1);
    EXPECT_LE(o.col + o.width - 1, 78);
    for (int c = o.col; c < o.col + o.width; ++c)
      EXPECT_TRUE(cells.insert({o.row, c}).second) << "overlap at " << o.row << "," << c;
  }
  EXPECT_EQ(objects[0]->dataType, tui::TYPE_MASK_DATE);
  tui::CloseWindow(window);
}

}  // namespace
