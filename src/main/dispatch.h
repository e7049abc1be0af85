// Dispatch of menu choices (menu number x 100 + item number, named by
// Command) to the commands they run.
#pragma once

#include <string_view>
#include <vector>

#include "app/appstate.h"
#include "main/commands.h"

namespace app {

// Runs a command of the menu bar with the menu bar disabled and the menus'
// windows closed; may set state.ScreenRequest. A command that runs out of
// memory is stopped with "Not enough memory for "<its menu item>". Nothing
// more was changed." and the main screen is drawn again.
void DispatchCommand(AppState& state, Command command);

// DispatchCommand of the pending choice code of the event manager.
void DispatchChoice(AppState& state);

// A command of the menu bar and what it runs.
struct CommandHandler {
  Command command;
  void (*run)(AppState& state);
};

// Every handler, one per command of the menu bar.
const std::vector<CommandHandler>& CommandHandlers();

// Runs the handler of a command; false when it has none.
bool RunCommand(AppState& state, Command command);

// Runs the command of one choice code. A code without a command does nothing.
void RunChoice(AppState& state, int choice);

// The pop-up menu of further guides (choice 705): items 1, 3, 5, 7 and 9 show
// documents 21, 23, 25, 27 and 29.
void RunDocumentsMenu(AppState& state);

}  // namespace app
