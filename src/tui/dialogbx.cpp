// The message box: a message and one to three buttons, modal.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tui.h"

namespace tui {

namespace {
HelpHook helpHook = nullptr;
}  // namespace

void SetDialogHelp(HelpHook hook) { helpHook = hook; }
void ShowDialogHelp(int topic) {
  if (helpHook) helpHook(topic);
}

namespace {

// The widest box that leaves room for its shadow on the left: 79 columns,
// less the frame and a blank each side.
constexpr int MAX_BOX_WIDTH = 79;
constexpr int MAX_MESSAGE_LINE = MAX_BOX_WIDTH - 4;
constexpr int MAX_MESSAGE_LINES = 15;

// Lines of at most `width` characters, broken at blanks where there are any
// and always at a line feed (a message with a second line of detail).
std::vector<std::string> WrapMessage(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (;;) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (int(line.size()) > width && int(lines.size()) < MAX_MESSAGE_LINES - 1) {
      std::size_t cut = line.rfind(' ', std::size_t(width));
      if (cut == std::string_view::npos || cut == 0) cut = std::size_t(width);
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    lines.emplace_back(line.substr(0, std::size_t(width)));
    if (end == std::string_view::npos || int(lines.size()) >= MAX_MESSAGE_LINES) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

int MessageBox(int row, int col, Attr textAttr, Attr focusAttr, std::string_view message,
               std::string_view caption1, std::string_view hot1, std::string_view caption2,
               std::string_view hot2, std::string_view caption3, std::string_view hot3) {
  return MessageBoxWithDefault(1, row, col, textAttr, focusAttr, message, caption1, hot1, caption2,
                               hot2, caption3, hot3);
}

int MessageBoxWithDefault(int defaultButton, int row, int col, Attr textAttr, Attr focusAttr,
                          std::string_view message, std::string_view caption1,
                          std::string_view hot1, std::string_view caption2, std::string_view hot2,
                          std::string_view caption3, std::string_view hot3) {
  std::array<std::string, 3> captions{std::string(caption1), std::string(caption2),
                                      std::string(caption3)};
  std::array<std::string, 3> hots{std::string(hot1), std::string(hot2), std::string(hot3)};
  if (captions[0].empty()) {
    captions = {"OK", "", ""};
    hots = {"O", "", ""};
  }
  if (captions[1].empty()) captions[2].clear();
  const int n = captions[2].empty() ? (captions[1].empty() ? 1 : 2) : 3;
  int s = 0;
  for (int i = 0; i < n; ++i) s += int(captions[i].size());
  // The box fits the screen: a message too long for one line is wrapped at
  // blanks onto more lines, the rule and the buttons moving down with it.
  const std::vector<std::string> lines = WrapMessage(message, MAX_MESSAGE_LINE);
  int longest = 0;
  for (const auto& l : lines) longest = std::max(longest, int(l.size()));
  // Two or three buttons under a short message: room for a blank before,
  // between and after them, so that they stay inside the frame.
  const int buttonsWidth = n > 1 ? std::max(2 + s + 4 * n, 2 + s + 6 * n) : 2 + s + 4 * n;
  const int width = std::min(std::max(buttonsWidth, longest + 4), MAX_BOX_WIDTH);
  const int extra = int(lines.size()) - 1;

  const bool wasModal = Modal();
  OpenWindow(row, col, 7 + extra, width, textAttr, 1, 1, 0);
  const int window = CurrentWindow();
  std::array<std::uint8_t, 2> record{};
  BindFormBuffer(window, record);
  SetModal(true);
  for (std::size_t i = 0; i < lines.size(); ++i) PrintCentred(2 + int(i), textAttr, lines[i]);
  PrintCentred(4 + extra, textAttr, std::string(std::size_t(width - 2), '\xC4'));
  int gap = int(std::lround(double(width - (s + 4 * n)) / (n + 1)));
  while (gap > 1 && n * gap + s + 4 * n + 2 > width) --gap;  // rounded up past the frame
  int at = gap;
  for (int i = 0; i < n; ++i) {
    char hot = hots[i].empty() ? (captions[i].empty() ? ' ' : captions[i][0]) : hots[i][0];
    CreateButton(i + 1, 5 + extra, std::max(at, 1), textAttr, focusAttr, captions[i], hot, 0, 1);
    at += gap + int(captions[i].size()) + 4;
  }
  GoToField(defaultButton >= 1 && defaultButton <= n ? defaultButton : 1);
  RefreshForm();
  int answer = 0;
  for (;;) {
    const int e = GetEvent(0);
    const int value = GetInt16LE(record.data());
    if (value < 0) {
      answer = -value;
      break;
    }
    if (e == EV_ESC || e == EV_CLOSED) break;
    // Left and Right walk along the buttons.
    if (e == EV_LEFT || e == EV_RIGHT) {
      int cur = CurrentFormObject();
      GoToField(e == EV_LEFT ? (cur + n - 2) % n + 1 : cur % n + 1);
    }
  }
  CloseWindow(window);
  SetModal(wasModal);
  return std::clamp(answer, 0, n);
}

}  // namespace tui
