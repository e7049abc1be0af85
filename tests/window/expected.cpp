// The virtual screen's rendering of what the desktop window should show: the
// whole program run on the virtual backend with the same keys and clicks the
// window test sends, then the cells printed for compare.py.
//   window-expected DIR MM-DD-YYYY HH:MM:SS LOG|- [STEP...] > cells.txt
// LOG is the trip log named on the command line (- for none).
// Steps are the window test's own: Return, Escape, Tab, Up/Down/Left/Right,
// F1..F12 (xdotool's key names), a single character, alt (a lone Alt press
// and release), alt+x, type:TEXT, click:ROW,COL. The output is 25 lines of
// 80 four-digit hexadecimal cells (attribute, character), then
// "cursor ROW COL SHOWN BLOCK".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/mainloop.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace virt = tui::virt;

namespace {

bool NamedKey(const std::string& s) {
  struct Named {
    const char* name;
    std::uint8_t ch, scan;
  };
  static const Named NAMES[] = {
      {"Return", virt::ENTER, 0},        {"Escape", virt::ESC, 0}, {"Tab", virt::TAB, 0},
      {"BackSpace", virt::BACKSPACE, 0}, {"space", ' ', 0},        {"Up", 0, virt::UP},
      {"Down", 0, virt::DOWN},           {"Left", 0, virt::LEFT},  {"Right", 0, virt::RIGHT},
      {"Home", 0, virt::HOME},           {"End", 0, virt::END},    {"Prior", 0, virt::PGUP},
      {"Next", 0, virt::PGDN},           {"F11", 0, virt::F11},    {"F12", 0, virt::F12}};
  for (const Named& n : NAMES) {
    if (s != n.name) continue;
    if (n.ch)
      virt::Key(n.ch);
    else
      virt::ExtKey(n.scan);
    return true;
  }
  if (s.size() >= 2 && s[0] == 'F' && std::atoi(s.c_str() + 1) >= 1 &&
      std::atoi(s.c_str() + 1) <= 10) {
    virt::ExtKey(tui::scan::F(std::atoi(s.c_str() + 1)));
    return true;
  }
  return false;
}

bool Step(const std::string& s) {
  if (NamedKey(s)) return true;
  if (s == "alt") {
    virt::AltTap();
  } else if (s.rfind("alt+", 0) == 0 && s.size() == 5) {
    virt::Alt(s[4]);
  } else if (s.rfind("type:", 0) == 0) {
    virt::Text(s.substr(5));
  } else if (s.rfind("click:", 0) == 0) {
    int row = 0, col = 0;
    if (std::sscanf(s.c_str() + 6, "%d,%d", &row, &col) != 2) return false;
    virt::Click(row, col);
  } else if (s.size() == 1) {
    virt::Key(std::uint8_t(s[0]));
  } else {
    return false;
  }
  // The window test waits for each screen before the next step: so does the
  // script, long enough for the opening screens' mouse debouncing.
  virt::Wait(100);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int month, day, year, hour, minute, second;
  if (argc < 5 || std::sscanf(argv[2], "%d-%d-%d", &month, &day, &year) != 3 ||
      std::sscanf(argv[3], "%d:%d:%d", &hour, &minute, &second) != 3 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: window-expected DIR MM-DD-YYYY HH:MM:SS LOG|- [STEP...]\n");
    return 2;
  }
  virt::ResetToolkit();
  virt::SetDate(month, day, year);
  virt::SetTime(hour, minute, second);
  virt::SetMousePresent(true);
  // The window test looks at the screen as soon as it stops changing: so
  // does this, rather than letting a timed screen run on for long.
  virt::SetIdleLimitMs(1000);
  const std::string log = argv[4];
  for (int i = 5; i < argc; ++i)
    if (!Step(argv[i])) {
      std::fprintf(stderr, "window-expected: unknown step %s\n", argv[i]);
      return 2;
    }
  app::AppState state;
  try {
    app::StartUp(state);
    if (log != "-") state.CurrentFile = tui::FullPathName(log);  // as the program's main does
    app::RunMainLoop(state);
  } catch (const tui::screen::ScriptExhausted&) {
  }
  for (int r = 1; r <= tui::screen::ROWS; ++r) {
    for (int c = 1; c <= tui::screen::COLS; ++c) std::printf("%04x", tui::screen::At(r, c));
    std::printf("\n");
  }
  std::printf("cursor %d %d %d %d\n", tui::screen::CursorRow(), tui::screen::CursorCol(),
              int(tui::screen::CursorShown()), int(tui::screen::CursorBlock()));
  return 0;
}
