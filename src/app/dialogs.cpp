/*
 * Puts the commands' small screen chores on top of the tui layer, which does all the drawing, key
 * reading and window handling. Nothing is kept here between calls; what changes is the tui layer's
 * own state, such as the window stack and the current help topic. Quitting goes through the same
 * close-every-window loop that commands can call themselves.
 */
#include "app/dialogs.h"

namespace app {
namespace {

constexpr tui::Attr BRACKET_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr LABEL_ATTR = 0x13;
constexpr tui::Attr VALUE_ATTR = 0x1E;  // yellow on blue

}  // namespace

void Beep() { tui::Beep(); }

int ShowMessage(std::string_view text) { return tui::MessageBox(0, 0, 0x70, 0x7F, text); }

void Complain(std::string_view text) {
  Beep();
  ShowMessage(text);
}

int WindowTitle(int rows, int /*columns*/, int flags, int column, tui::Attr attr,
                std::string_view text) {
  if (column == 0) {
    // Starting from 38 leaves two columns for the "[ ": ten characters give column 33, so
    // bracketed text covers 35 to 44.
    column = 38 - int(text.size()) / 2;
    if (column <= 0) column = 1;
  }
  if (rows > 25) rows = 25;
  // Both borders follow from centring on 25 rows: a window 10 high has its top at 8 and its bottom
  // at 17.
  int row = (flags & 1) ? (rows + 1) / 2 + 12 : 13 - rows / 2;
  tui::HideCursor();
  bool brackets = flags & 2;
  if (brackets) {
    tui::PrintScreen(row, column, BRACKET_ATTR, "[ ");
    column += 2;
  }
  tui::PrintScreen(row, column, attr, text);
  if (brackets) tui::PrintScreen(row, column + int(text.size()), BRACKET_ATTR, " ]");
  return flags & 2;
}

int WaitKey() {
  tui::KeyPress key;
  tui::WaitForKey(-1, key);
  return tui::KeyCode(key.ch, key.scan);
}

void PrintLabelValue(int row, int column, std::string_view label, std::string_view value) {
  // The extra 1 keeps a blank between them: a 5-letter label for column 20 covers 14 to 18.
  tui::PrintAt(row, column - int(label.size()) - 1, LABEL_ATTR, label);
  tui::PrintAt(row, column, VALUE_ATTR, value);
}

std::string ProgressBarText(int n) {
  int full = (n - 1) / 2;  // truncates toward zero, so 0 and 1 both give none
  std::string bar = "\xDE";
  if (full > 0) bar.append(std::size_t(full), '\xDB');
  // True only for even n from 2 up: n = 6 gives two full blocks and this half, n = 5 just the two.
  if (n - 2 == 2 * full) bar += '\xDD';
  return bar;
}

void DrawProgressFrame(int row) {
  // Code page 437: box-drawing corners, tees and verticals, and the light shade.
  const std::string top = "    \xDA" + std::string(32, '\xC2') + "\xBF    ";
  const std::string scale = " 0% \xB3" + std::string(32, '\xB0') + "\xB3 100%";
  const std::string bottom = "    \xC0" + std::string(32, '\xC1') + "\xD9    ";
  tui::PrintCentred(row - 2, 0x9F, "      Reading File, Please Wait . . .     ");
  tui::PrintCentred(row, 0x1F, top);
  tui::PrintCentred(row + 1, 0x1F, scale);
  tui::PrintCentred(row + 2, 0x1F, bottom);
}

void CloseAllWindows() {
  while (tui::StackDepth() > 0) tui::CloseTopWindow();
}

bool PickFile(std::string& mask, std::string_view title, int helpTopic) {
  const int topic = tui::CurrentHelpTopic();
  tui::SetCurrentHelpTopic(helpTopic);
  bool chosen = tui::FilePicker(0, 0, 19, 19, 63, "", mask, title);
  // Restored whether or not a file was chosen.
  tui::SetCurrentHelpTopic(topic);
  return chosen;
}

bool ConfirmQuit() {
  int button =
      tui::MessageBox(0, 0, 0x13, 0x1E, "Are you sure you want to quit?", "Yes", "Y", "No", "N");
  // No and Esc leave here, before anything on the screen has changed.
  if (button != 1) return false;
  CloseAllWindows();
  tui::UseVideoPageSave(1);
  tui::HideMouse();
  tui::MouseShutdown();
  tui::FillScreen(1, 1, 25, 80, 0x07, ' ');
  tui::SetCursorPosition(1, 1);
  tui::ShowCursorShape(false);
  return true;
}

void ShellToDos() {
  static constexpr std::string_view BANNER = "Type EXIT to return to Creelbox";
  tui::HideMouse();
  tui::FillScreen(1, 1, 25, 80, 0x0F, ' ');
  tui::PrintScreen(1, 1, 0x0F, BANNER);
  tui::PlaceCursor(2, 1);
  tui::RunShell(BANNER);
  tui::ShowMouse();
}

}  // namespace app
