// Terminfo look-ups for the terminal backend. Kept apart because <term.h>
// defines hundreds of short macros (lines, columns, bell, ...).
#include "screen_term_info.h"

#include <curses.h>
#include <term.h>

#include "tui_keys.h"

namespace tui::term {
namespace {

std::string Cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

}  // namespace

TermInfo LoadTermInfo(const char* termName) {
  TermInfo info;
  int err = 0;
  if (setupterm(const_cast<char*>(termName), 1, &err) != OK) return info;
  info.known = true;
  info.colours = tigetnum(const_cast<char*>("colors"));
  info.canPlaceCursor = !Cap("cup").empty();
  // Only the xterm-style private-mode strings are trusted for the alternate
  // screen: some entries put cursor or keypad modes into smcup as well.
  std::string smcup = Cap("smcup"), rmcup = Cap("rmcup");
  if (smcup.empty() || rmcup.empty())
    info.enterAltScreen = info.exitAltScreen = "";
  else if (smcup.find("\x1b[?1049h") == std::string::npos) {
    info.enterAltScreen = smcup;
    info.exitAltScreen = rmcup;
  }

  struct Named {
    const char* cap;
    screen::Key key;
  };
  namespace sc = tui::scan;  // term.h declares UP itself
  const Named named[] = {
      {"kcuu1", {0, sc::UP, 0}},
      {"kcud1", {0, sc::DOWN, 0}},
      {"kcub1", {0, sc::LEFT, 0}},
      {"kcuf1", {0, sc::RIGHT, 0}},
      {"khome", {0, sc::HOME, 0}},
      {"kend", {0, sc::END, 0}},
      {"kpp", {0, sc::PGUP, 0}},
      {"knp", {0, sc::PGDN, 0}},
      {"kich1", {0, sc::INS, 0}},
      {"kdch1", {0, sc::DEL, 0}},
      {"kcbt", {0, sc::SHIFT_TAB, screen::SHIFT_LEFT}},
      {"kf1", {0, sc::F1, 0}},
      {"kf2", {0, sc::F2, 0}},
      {"kf3", {0, sc::F3, 0}},
      {"kf4", {0, sc::F4, 0}},
      {"kf5", {0, sc::F5, 0}},
      {"kf6", {0, sc::F6, 0}},
      {"kf7", {0, sc::F7, 0}},
      {"kf8", {0, sc::F8, 0}},
      {"kf9", {0, sc::F9, 0}},
      {"kf10", {0, sc::F10, 0}},
      {"kf11", {0, sc::F11, 0}},
      {"kf12", {0, sc::F12, 0}},
  };
  for (const auto& n : named) {
    std::string s = Cap(n.cap);
    // Only escape sequences: single bytes (kbs and the like) are the decoder's.
    if (s.size() >= 2 && s[0] == '\x1b') info.keys.push_back({s, n.key});
  }
  return info;
}

}  // namespace tui::term
