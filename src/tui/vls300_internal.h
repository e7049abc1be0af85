// Joints between the files of the window manager (vls300*.cpp).
#pragma once

#include <string>

#include "wm_internal.h"

namespace tui::detail {

// " n ": numbers in fatal messages stand between two blanks.
std::string Num(int n);

void PoolReset(int capacity);

// Screen-write target and the monochrome table.
void DrawReset(bool monochrome);
void RedirectScreen(screen::Cell* scratch);  // nullptr: back to the physical screen

// Draws a window's frame and viewport into the target at the given rectangle
// (open effects draw smaller rectangles than the window's own). `full` adds the
// scroll bars and the title.
void DrawWindowAt(const WindowRecord& w, int handle, int top, int left, int height, int width,
                  bool full);
// The shadow of a window drawn at that rectangle.
void DrawShadowAt(const WindowRecord& w, int top, int left, int height, int width);
// The scroll bars as DrawScrollBars shows them (shaded thumbs).
void DrawBarsAt(const WindowRecord& w);
// A frame in a border style, through a cell writer.
template <typename Put>
void DrawFrame(int height, int width, int style, Put put);
struct FrameChars {
  unsigned char tl, tr, bl, br, v, top, bottom;
};
FrameChars FrameFor(int style);

}  // namespace tui::detail

template <typename Put>
void tui::detail::DrawFrame(int height, int width, int style, Put put) {
  FrameChars f = FrameFor(style);
  if (height < 1 || width < 1) return;
  for (int c = 1; c < width - 1; ++c) {
    put(0, c, f.top);
    if (height > 1) put(height - 1, c, f.bottom);
  }
  for (int r = 1; r < height - 1; ++r) {
    put(r, 0, f.v);
    if (width > 1) put(r, width - 1, f.v);
  }
  put(0, 0, f.tl);
  if (width > 1) put(0, width - 1, f.tr);
  if (height > 1) {
    put(height - 1, 0, f.bl);
    if (width > 1) put(height - 1, width - 1, f.br);
  }
}
