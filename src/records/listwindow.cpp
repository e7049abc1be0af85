#include "records/listwindow.h"

#include <algorithm>
#include <cctype>

#include "app/dialogs.h"

namespace records {
namespace {

constexpr int ROWS = LIST_VIEW_ROWS + 2, COLS = LIST_VIEW_COLS + 2;

void DrawLines(const std::vector<ListLine>& lines, int top) {
  for (int r = 0; r < LIST_VIEW_ROWS; ++r) {
    std::size_t i = std::size_t(top + r);
    std::string text = i < lines.size() ? lines[i].Text : std::string();
    text.resize(LIST_VIEW_COLS, ' ');
    tui::Attr attr = i < lines.size() ? lines[i].Attr : LIST_TEXT_ATTR;
    tui::PrintAt(r + 1, 1, attr, text);
    if (i < lines.size() && !lines[i].Extra.empty() && lines[i].ExtraCol >= 1 &&
        lines[i].ExtraCol <= LIST_VIEW_COLS) {
      std::string extra =
          lines[i].Extra.substr(0, std::size_t(LIST_VIEW_COLS - lines[i].ExtraCol + 1));
      tui::PrintAt(r + 1, lines[i].ExtraCol, lines[i].ExtraAttr, extra);
    }
  }
}

}  // namespace

int ListTopAfterKey(int top, int key, int count) {
  int last = std::max(0, count - LIST_VIEW_ROWS);
  if (key == tui::ExtendedKeyCode(tui::scan::UP)) top -= 1;
  else if (key == tui::ExtendedKeyCode(tui::scan::DOWN)) top += 1;
  else if (key == tui::ExtendedKeyCode(tui::scan::PGUP)) top -= LIST_VIEW_ROWS;
  else if (key == tui::ExtendedKeyCode(tui::scan::PGDN)) top += LIST_VIEW_ROWS;
  else if (key == tui::ExtendedKeyCode(tui::scan::HOME)) top = 0;
  else if (key == tui::ExtendedKeyCode(tui::scan::END)) top = last;
  return std::clamp(top, 0, last);
}

int ShowListWindow(std::string_view title, const std::vector<ListLine>& lines,
                   std::string_view legend, std::string_view endKeys, int helpTopic,
                   std::string_view actionKeys, const std::function<void(int letter)>& action) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, ROWS, COLS, LIST_TEXT_ATTR, 2, 0, 0, tui::WF_CLOSE);
  int top = 0;
  DrawLines(lines, top);
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, LIST_TEXT_ATTR, title);
  app::WindowTitle(ROWS, COLS, 3, 3, LIST_VALUE_ATTR, legend);
  tui::HideCursor();
  int result = tui::key::ESC;
  for (;;) {
    int key = app::WaitKey();
    if (key == tui::key::ESC) break;
    if (key == tui::ExtendedKeyCode(tui::scan::F1)) {
      app::ShowHelpTopic(helpTopic);
      tui::SelectWindow(window);
      continue;
    }
    if (key > 0 && key < 256) {
      char up = char(std::toupper(key));
      if (endKeys.find(up) != std::string_view::npos) {
        result = up;
        break;
      }
      if (action && actionKeys.find(up) != std::string_view::npos) {
        action(up);
        tui::SelectWindow(window);
        tui::HideCursor();
      }
      continue;
    }
    int moved = ListTopAfterKey(top, key, int(lines.size()));
    if (moved != top) {
      top = moved;
      tui::SelectWindow(window);
      DrawLines(lines, top);
    }
  }
  tui::CloseWindow(window);
  return result;
}

}  // namespace records
