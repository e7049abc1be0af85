// State shared by the files of the desktop-window backend.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "screen.h"
#include "screen_raster.h"
#include "screen_window_sdl.h"

namespace tui::screen::window {

constexpr int WIDTH = COLS * raster::GLYPH_W;   // 640
constexpr int HEIGHT = ROWS * raster::GLYPH_H;  // 400
constexpr int BLINK_MS = 267;                   // half a period of the text screen's blink

struct Window {
  bool open = false;     // SDL loaded and the display reached
  bool started = false;  // the window exists
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own pixels, drawn into directly
  std::uint32_t palette[16] = {};  // the 16 colours in the surface's pixel format
  int scale = 1;
  std::array<raster::CellLook, ROWS * COLS> shown{};
  bool shownValid = false;
  bool repaintDue = true;                // resized or uncovered: every pixel again
  SDL_Rect target{0, 0, WIDTH, HEIGHT};  // where the screen lies in the window
  std::deque<Key> keys;
  bool mouseArrived = false;
  std::uint8_t shift = 0;  // the modifiers held, as the key events told
  int buttons = 0;         // mouse buttons held (MouseButton bits)
  SDL_AudioDeviceID audio = 0;
  long lastBeepMs = -100000;
  int traceFd = -1;  // CREELBOX_TRACE_BYTES: "<ms> <bytes>" for each frame shown
};
Window& W();

// Input (screen_window_input.cpp): takes the events that have arrived, up to
// and including one that changes whether Alt is held, so that a press and a
// release of Alt are each seen. True when it stopped at such an event.
bool PumpEvents();
// Blocks up to `ms` for the next event and takes it; true when it changed
// whether Alt is held.
bool WaitEvent(int ms);

// Sound (screen_window_sound.cpp).
void OpenAudio();
void CloseAudio();

}  // namespace tui::screen::window
