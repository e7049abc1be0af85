// The program's spine: start-up, the main screen with its two status lines,
// and the main loop that hands menu choices to DispatchChoice.
#pragma once

#include <string>
#include <vector>

#include "app/appstate.h"

namespace app {

// Bright white on blue at row 25, column 14: exactly 54 characters.
extern const char* const TITLE_LINE;

// The files the program cannot start without: the menus and forms, the
// tables, the screens and help.
inline const std::vector<std::string> REQUIRED_RESOURCES{"DBFV1.OVL", "DBFV4.OVL", "DBFV5.OVL"};

// Sizes the toolkit, fills the application state, starts the window manager
// and registers the hot keys.
void StartUp(AppState& state);

// The title screen (topic 46) and the greeting over it (43), for three
// seconds or until a key; then every window is closed.
void ShowOpeningScreens(const AppState& state);

// F2..F10 as hot keys 60..68 and Alt-M as hot key 50.
void RegisterHotKeys();

// Rows 2-25 of the main screen (row 1 is the menu bar).
void BuildMainScreen(AppState& state);

// Rows 22 and 23: "    Location : " and "Current File : " with their values.
void DrawStatusLines(const AppState& state);

// The text shown after "    Location : ": place name (characters 1-20, trailing
// blanks removed), ", ", region code (characters 21-22), then 22 blanks; or
// "None Selected" and 8 blanks.
std::string LocationStatusText(const std::string& location);

// Runs until the user quits.
void RunMainLoop(AppState& state);

}  // namespace app
