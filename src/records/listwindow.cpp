/*
 * Shows a scrolling list of coloured lines over a row of buttons and runs it until the user leaves
 * or presses a button that ends it. Events are sorted into three kinds: leaving and help are
 * handled at once, clicks and letters are turned into a button index, and the rest go to the
 * scrolling function, which yields a new top line. The lines are repainted from that top only when
 * it has changed. A button either ends the window with its result or runs the caller's action and
 * leaves the list open.
 */
#include "records/listwindow.h"

#include <algorithm>
#include <cctype>

#include "app/dialogs.h"

namespace records {
namespace {

constexpr int ROWS = LIST_VIEW_ROWS + 4, COLS = LIST_VIEW_COLS + 2;
constexpr int RULE_ROW = LIST_VIEW_ROWS + 1, BUTTON_ROW = LIST_VIEW_ROWS + 2;
constexpr tui::Attr BUTTON_ATTR = 0x17, BUTTON_HOT_ATTR = 0x1E;

void DrawLines(const std::vector<ListLine>& lines, int top) {
  for (int r = 0; r < LIST_VIEW_ROWS; ++r) {
    // Rows past the end of the list are still printed as blanks, so a repaint leaves no old text
    // there.
    std::size_t i = std::size_t(top + r);
    std::string text = i < lines.size() ? lines[i].Text : std::string();
    text.resize(LIST_TEXT_COLS, ' ');
    tui::Attr attr = i < lines.size() ? lines[i].Attr : LIST_TEXT_ATTR;
    tui::PrintAt(r + 1, 1, attr, " " + text + " ");
    // ExtraCol counts from 1 within the text, and the leading blank shifts it one column right on
    // screen. The cut keeps the extra inside the text: at ExtraCol equal to LIST_TEXT_COLS one
    // character is left.
    if (i < lines.size() && !lines[i].Extra.empty() && lines[i].ExtraCol >= 1 &&
        lines[i].ExtraCol <= LIST_TEXT_COLS) {
      std::string extra =
          lines[i].Extra.substr(0, std::size_t(LIST_TEXT_COLS - lines[i].ExtraCol + 1));
      tui::PrintAt(r + 1, lines[i].ExtraCol + 1, lines[i].ExtraAttr, extra);
    }
  }
}

std::string Caption(const ListButton& b) { return "< " + b.Caption + " >"; }

// The buttons spread over the row; each one's first column.
std::vector<int> ButtonColumns(const std::vector<ListButton>& buttons) {
  std::vector<int> cols;
  int width = 0;
  for (const auto& b : buttons) width += int(Caption(b).size());
  // One gap goes before each button and one after the last. In a row of 78, two captions of 8
  // leave 62, so the gap is 20 and they start at columns 21 and 49.
  int gap = buttons.empty() ? 0 : (LIST_VIEW_COLS - width) / int(buttons.size() + 1);
  int col = 1 + gap;
  for (const auto& b : buttons) {
    cols.push_back(col);
    col += int(Caption(b).size()) + gap;
  }
  return cols;
}

int ButtonOfLetter(const std::vector<ListButton>& buttons, char letter) {
  // If two buttons share a hot letter, the first one answers.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(buttons[i].Hot)) ==
        std::toupper(static_cast<unsigned char>(letter)))
      return int(i);
  return -1;
}

}  // namespace

int ListTopAfterEvent(int top, int event, int count) {
  // The highest top that still fills the view, or 0 for a list shorter than the view. With 16 rows
  // and 20 lines it is 4, so Page Down from 0 asks for 16 and stops at 4.
  int last = std::max(0, count - LIST_VIEW_ROWS);
  switch (event) {
    case tui::EV_UP:
    case tui::EV_WHEEL_UP:
      top -= 1;
      break;
    case tui::EV_DOWN:
    case tui::EV_WHEEL_DOWN:
      top += 1;
      break;
    case tui::EV_PGUP:
      top -= LIST_VIEW_ROWS;
      break;
    case tui::EV_PGDN:
      top += LIST_VIEW_ROWS;
      break;
    case tui::EV_HOME:
    case tui::EV_CTRL_HOME:
      top = 0;
      break;
    case tui::EV_END:
    case tui::EV_CTRL_END:
      top = last;
      break;
    default:
      break;
  }
  return std::clamp(top, 0, last);
}

int ShowListWindow(std::string_view title, const std::vector<ListLine>& lines,
                   std::string_view legend, const std::vector<ListButton>& buttons, int helpTopic,
                   const std::function<void(int result)>& action) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, ROWS, COLS, LIST_TEXT_ATTR, 2, 0, 0, tui::WF_CLOSE);
  tui::WindowGuard guard(window);
  int top = 0;
  DrawLines(lines, top);
  tui::PrintAt(RULE_ROW, 1, LIST_TEXT_ATTR, std::string(LIST_VIEW_COLS, '\xC4'));
  std::vector<int> cols = ButtonColumns(buttons);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    tui::PrintWithHotLetter(BUTTON_ROW, cols[i], BUTTON_ATTR, Caption(buttons[i]), BUTTON_HOT_ATTR,
                            buttons[i].Hot);
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, LIST_TEXT_ATTR, title);
  if (!legend.empty()) app::WindowTitle(ROWS, COLS, 3, 3, LIST_VALUE_ATTR, legend);
  // The buttons answer clicks through the application's mouse zones, which
  // are screen positions: the frame's corner plus the row and column inside.
  tui::WindowInfo info = tui::GetWindowInfo(window);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    tui::DefineMouseZone(int(i) + 1, info.top + BUTTON_ROW, info.left + cols[i], 1,
                         int(Caption(buttons[i]).size()));
  tui::HideCursor();

  // Returned for Esc, the right button and a closed window, so a button whose Result has this
  // value can't be told from leaving.
  int result = tui::key::ESC;
  for (;;) {
    int event = tui::GetEvent(0);
    int pressed = -1;
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED) break;
    if (event == tui::EV_F1) {
      app::ShowHelpTopic(helpTopic);
      tui::SelectWindow(window);
      tui::HideCursor();
      continue;
    }
    if (event == tui::EV_ZONE_B_PRESS) {  // as the calendar's key lines answer
      int zone = tui::GetEvent(tui::Q_ZONE_B);
      if (zone >= 1 && zone <= int(buttons.size())) pressed = zone - 1;
    } else if (event == tui::EV_KEY || event == tui::EV_HOTKEY) {
      std::string key = tui::LastKey();
      char letter = tui::LastAltLetter();
      // An Alt letter comes first; otherwise just a one-character key counts, which keeps longer
      // key codes from being read as letters.
      if (!letter && key.size() == 1) letter = key[0];
      if (letter) pressed = ButtonOfLetter(buttons, letter);
    } else {
      int moved = ListTopAfterEvent(top, event, int(lines.size()));
      if (moved != top) {
        top = moved;
        tui::SelectWindow(window);
        DrawLines(lines, top);
      }
      continue;
    }
    if (pressed < 0) continue;
    const ListButton& b = buttons[std::size_t(pressed)];
    if (!b.Action) {
      result = b.Result;
      break;
    }
    // Calling an empty std::function would throw, so without an action the button does nothing and
    // the list stays open.
    if (action) action(b.Result);
    tui::SelectWindow(window);
    tui::HideCursor();
  }
  // The zones belong to the application, not to this window, so they are removed here on the one
  // way out of the loop.
  tui::ClearMouseZones();
  return result;
}

}  // namespace records
