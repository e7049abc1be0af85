#include "records/progress.h"

#include <algorithm>

#include "app/dialogs.h"
#include "tui/tui.h"

namespace records {
namespace {

// Less than this goes by in a blink: no window.
constexpr std::int64_t WORTH_A_WINDOW = 8 << 20;
constexpr tui::Attr TEXT_ATTR = 0x13, BAR_ATTR = 0x1E;  // as the document viewer's
constexpr int ROWS = 8, COLS = 60;
constexpr int FRAME_ROW = 4, BAR_ROW = 5, BAR_COL = 14;
constexpr int BAR_HALF_CELLS = 62;

}  // namespace

Progress OpenProgress(std::int64_t total) {
  Progress p;
  p.total = std::max<std::int64_t>(total, 1);
  if (total < WORTH_A_WINDOW) return p;
  p.window = tui::NewWindowHandle();
  tui::DefineWindow(p.window, ROWS, COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  app::DrawProgressFrame(FRAME_ROW);
  tui::DisplayWindow(p.window, 0, 0, ROWS, COLS);
  ShowProgress(p, 0);
  return p;
}

void ShowProgress(Progress& p, std::int64_t done) {
  if (p.window == 0) return;
  int bar = int(std::clamp<std::int64_t>(done * BAR_HALF_CELLS / p.total, 0, BAR_HALF_CELLS));
  if (bar == p.shown) return;
  p.shown = bar;
  tui::SelectWindow(p.window);
  tui::PrintAt(BAR_ROW, BAR_COL, BAR_ATTR, app::ProgressBarText(bar));
  tui::Delay(1);  // the bar reaches the terminal while the work goes on
}

void CloseProgress(Progress& p) {
  if (p.window != 0) tui::CloseWindow(p.window);
  p.window = 0;
}

}  // namespace records
