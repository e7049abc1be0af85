// The printer of the terminal backend: a file or device named by the user, or
// the system's default print queue. Results as PrinterWrite gives them:
// 0 ok, 1 device fault (no queue, no device), 2 out of paper (full disk),
// 3 anything else.
#pragma once

#include <string_view>

namespace tui::term {

// Appends the text to a file or device (created when missing).
int PrintToDevice(const char* path, std::string_view text);

// One print job: `lp` (found on PATH, started without a shell) with the text
// on its standard input. Its messages are discarded: the screen is ours.
int PrintToSpooler(std::string_view text);

}  // namespace tui::term
