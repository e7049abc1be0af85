// Bytes the terminal backend sends for common screen changes on the main
// screen, through the same encoder the terminal uses. Prints one line per
// case; scripts/measure-idle.sh runs it.
#include <cstdio>
#include <string>

#include "app/appstate.h"
#include "main/mainloop.h"
#include "terminal_bytes.h"
#include "tui/screen_term_output.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace screen = tui::screen;
tui::term::TerminalState state;

std::size_t Send(const char* what) { return SendToTerminal(what, state); }

}  // namespace

int main() {
  tui::virt::Reset();
  tui::InitWindowTables();
  tui::SetToolkitCapacities(tui::ToolkitCapacities{});
  tui::InitWindowManager();
  app::AppState appState;
  app::BuildMainScreen(appState);
  app::DrawStatusLines(appState);
  Send("main screen, first frame");
  app::DrawStatusLines(appState);
  Send("status lines redrawn, nothing changed");
  for (int shadow : {0, 2}) {
    tui::OpenWindow(0, 0, 5, 30, 0x4F, 2, shadow, 0);
    tui::PrintCentred(2, 0xCF, "Saving Configuration.....");
    Send(shadow ? "open 5 x 30 message window, shadow" : "open 5 x 30 message window, no shadow");
    tui::CloseTopWindow();
    Send(shadow ? "close it (shadow)" : "close it (no shadow)");
  }
  return 0;
}
