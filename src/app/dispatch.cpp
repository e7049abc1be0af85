// Menu choices: none has a command yet, so a choice is taken and dropped.
#include "app/dispatch.h"

#include "tui/tui.h"

namespace app {

void DispatchChoice(AppState&) { tui::GetEvent(tui::EV_MENU); }

}  // namespace app
