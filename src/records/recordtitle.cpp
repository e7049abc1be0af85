/*
 * Lays out the border title once with blank number slots, so that later only a number has to be
 * overprinted. The layout handed back holds the slots' columns, width and colour. ShowRecordSlot
 * prints from it, so the title is drawn first.
 */
#include "records/recordtitle.h"

#include <algorithm>

#include "app/dialogs.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr int FORM_ROWS = 25;
constexpr int SLOT = 5;
const std::string REC = "     Rec :";
const std::string OF = " of";
const std::string BRACKETS = "[  ]";

}  // namespace

int RecordSlotWidth(long largest) {
  // 99999 fits the five places, while 100000 has six digits and gets seven; a negative count is
  // taken as 0.
  const int digits = int(std::to_string(std::max(largest, 0L)).size());
  return digits > SLOT ? digits + 1 : SLOT;
}

RecordTitle ShowRecordTitle(const std::string& shortName, long largest, bool withCount,
                            tui::Attr attr, int lastCol) {
  RecordTitle t;
  t.attr = attr;
  t.width = RecordSlotWidth(largest);
  const int fixed = int(REC.size()) + t.width + (withCount ? int(OF.size()) + t.width : 0);
  // With two slots of five and lastCol 69, fixed is 23 and the name gets 40 columns.
  const int room = lastCol - RECORD_TITLE_COL + 1 - int(BRACKETS.size()) - fixed;
  const std::string name = tui::FitName(shortName, std::max(room, 1));
  std::string text = name + REC + std::string(std::size_t(t.width), ' ');
  if (withCount) text += OF + std::string(std::size_t(t.width), ' ');
  app::WindowTitle(FORM_ROWS, 80, 3, RECORD_TITLE_COL, attr, text);
  t.numberCol = RECORD_TITLE_COL + 2 + int(name.size() + REC.size());
  t.countCol = withCount ? t.numberCol + t.width + int(OF.size()) : 0;
  return t;
}

void ShowRecordSlot(const RecordTitle& title, int col, long number) {
  std::string text = std::to_string(number);
  if (int(text.size()) < title.width) text.insert(0, std::size_t(title.width) - text.size(), ' ');
  tui::PrintScreen(FORM_ROWS, col, title.attr, text);
}

}  // namespace records
