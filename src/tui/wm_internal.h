// Window manager internals shared by the toolkit modules (events, forms, menus,
// help): window records, the cell pool and the screen-write target. The
// application uses tui.h only.
//
// Pool blocks move whenever another block is released, so never keep a pointer
// from WindowCells or PoolBlock across a call that may allocate or release
// (DefineWindow, CloseWindow, anything that recomposes the screen).
#pragma once

#include <string>

#include "screen.h"
#include "seams.h"
#include "tui.h"

namespace tui::detail {

struct WindowRecord {
  int top = 0, left = 0;      // frame corner on the screen
  int height = 0, width = 0;  // visible size, frame included
  int scrollRow = 1, scrollCol = 1;
  int virtualRows = 0, virtualCols = 0;  // 0 virtual rows: the handle is free
  Attr textAttr = 0;
  int borderStyle = 0, shadowPos = 0, openEffect = 0;
  int stackLevel = 0;  // 0: not shown
  int flags = 0;
  int titlePos = 0;
  std::string title;  // at most 20 characters
  int objectCount = 0, currentObject = 0;
  int vThumb = 1, hThumb = 1;
  int serial = 0;
  int minRows = 3, minCols = 3;
  // Print cursor (kept when the window-extras option is on).
  int printRow = 1, printCol = 1;
  Attr printAttr = 0;
};

// The record of a handle, nullptr outside 1..capacity. Free handles have a
// record with virtualRows 0.
WindowRecord* Win(int handle);
int WindowCapacity();
inline bool Framed(const WindowRecord& w) { return !(w.flags & WF_NOFRAME); }
// Cells per virtual line: the frame's two columns are not part of a line.
inline int LineLength(const WindowRecord& w) {
  return Framed(w) ? w.virtualCols - 2 : w.virtualCols;
}
// Client area size as shown.
inline int ClientRows(const WindowRecord& w) { return Framed(w) ? w.height - 2 : w.height; }
inline int ClientCols(const WindowRecord& w) { return Framed(w) ? w.width - 2 : w.width; }
// Start of the handle's virtual screen in the pool (see the note above).
screen::Cell* WindowCells(int handle);
void SetMinimumSize(int handle, int rows, int cols);
// Copies what the screen shows in a shown window's client area back into its
// virtual screen at the viewport (a menu that painted the screen directly
// keeps its window's contents in step this way).
void CopyScreenToWindow(int handle);
// The window on top of the stack, 0 when none.
int TopWindow();

// ---- the cell pool ----
// Owners are window handles (and any id up to 256); the toolkit's temporary
// screen copies are ordinary memory, not pool blocks.
void PoolAllocate(int owner, int cells);
void PoolRelease(int owner);
screen::Cell* PoolBlock(int owner);  // nullptr when the owner has no block
int PoolFreeCells();

// ---- where the toolkit's screen writes go ----
// The physical cell copy, or the scratch screen while windows are recomposed.
screen::Cell* ScreenTarget();
void PutScreenCell(int row, int col, screen::Cell cell);
// Attribute as written: through the monochrome table when that is active.
Attr ScreenAttr(Attr attr);

// ---- toolkit options (SetToolkitOptions) ----
bool PopupZonesOption();
bool ObjectTrackingOption();
bool WindowExtrasOption();

// Makes a handle current without any other effect (0: none); used to restore
// the current window after the toolkit worked in another one.
void SetCurrentWindow(int handle);

// ---- mouse layer (bevent) ----
// A left press not yet handled: its position, and the press is taken.
bool TakeLeftPress(int& row, int& col);
bool TakeRightPress();
// Waits until the left button is released (or a key arrives) and takes the
// release; its position.
void WaitLeftRelease(int& row, int& col);
// The left button is down, or its release has not been taken yet.
bool LeftReleasePending();
bool MouseActive();  // a mouse is present and initialised

// ---- mouse on window frames (wevent) ----
// Offsets within the window's rectangle; results are event codes or 0.
Response WindowPress(int handle, int dRow, int dCol);
Response WindowRelease(int handle, int dRow, int dCol);

// ---- resets, called by InitWindowManager ----
void ResetEvents();
void ResetMouse();

}  // namespace tui::detail
