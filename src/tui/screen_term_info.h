// What the terminal's description (terminfo) tells the terminal backend: the
// key sequences it sends, the alternate-screen strings and its colours.
#pragma once

#include <string>
#include <vector>

#include "screen_keys.h"

namespace tui::term {

struct TermInfo {
  bool known = false;  // terminfo has an entry for TERM
  int colours = 8;     // colours the terminal shows (unknown: assumed 8 or more)
  bool canPlaceCursor = true;
  std::string enterAltScreen = "\x1b[?1049h";
  std::string exitAltScreen = "\x1b[?1049l";
  std::vector<keys::ExtraSequence> keys;  // key sequences named by the entry
};

// Reads the entry for `term`; an unknown terminal gets the xterm defaults above.
TermInfo LoadTermInfo(const char* term);

}  // namespace tui::term
