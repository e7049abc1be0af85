// Dispatch of menu choices (menu number x 100 + item number) to commands.
#pragma once

#include "app/appstate.h"

namespace app {

// Fetches the pending choice code from the event manager and runs its
// command; may set state.ScreenRequest.
void DispatchChoice(AppState& state);

}  // namespace app
