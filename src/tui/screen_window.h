// Desktop-window backend of the screen layer, on SDL 2 loaded at run time
// (screen_window_sdl.h). The terminal backend hands every backend operation
// over to these once SelectWindow has chosen the window; the cell copy, the
// cursor and the mouse callback stay the common ones of screen.cpp.
//
// The window shows the 80 x 25 cells in the console font (8 x 16 pixels a
// cell) at the largest whole multiple that fits, centred on black; only the
// cells that changed are drawn again. Keys come as key events, so Alt is a
// key of its own (a lone press and release opens the menu bar) and the
// keyboard repeats; the close box asks what Esc on the main screen asks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen.h"

namespace tui::screen::window {

// Loads SDL and connects to the display; false, with the reason, when either
// is missing. Nothing is shown yet.
bool Open(std::string& problem);
// Whether the window is the backend (Open succeeded).
bool On();

void Init();
void Shutdown();
void Flush();
bool KeyWaiting();
bool ReadKey(Key& key);
std::uint8_t ShiftState();
bool WaitInput(int ms);
void Sleep(int ms);
void Beep();
void Tone(int hz, int ms);
int RunShell(std::string_view banner);

}  // namespace tui::screen::window
