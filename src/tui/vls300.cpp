// The window manager: numbered overlapping windows with virtual screens in the
// cell pool, a stack of shown windows whose underlying screen areas are kept
// run-length coded in the save buffer, and the printing primitives.
//
// Removing, raising or redrawing a window below the top is done off screen:
// writes go to a scratch screen while the windows above it are taken off and
// put back, and the result is copied to the screen in one go, so the terminal
// receives a single update and never shows the intermediate states.
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "savebuf.h"
#include "seams.h"
#include "vls300_internal.h"

namespace tui {
namespace {

// One shown window's record of what it covered. Pop restores from these fields, not from the
// WindowRecord, so the right rectangle comes back whatever has happened to the window's own
// position since it was pushed.
struct StackEntry {
  int handle = 0;
  int top = 0, left = 0, height = 0, width = 0;  // the window as displayed
  Attr textAttr = 0;
  int borderStyle = 0, shadowPos = 0;
  // The saved screen rectangle (window plus shadow).
  int saveRow = 0, saveCol = 0, saveRows = 0, saveCols = 0;
  int start = 0;                 // cell index in the save buffer
  int storedCells = 0;           // cells used there
  int attrLen = 0, charLen = 0;  // coded stream lengths; both 0 when stored raw
};

// All state of the window manager. Levels 1 to depth of `stack` are in use, and the window at
// level n has stackLevel n; a hidden window has stackLevel 0. Push and Pop keep the two sides in
// step, so change neither alone.
struct WindowManager {
  ToolkitCapacities caps;
  std::vector<detail::WindowRecord> windows;  // index = handle, 0 unused
  std::vector<StackEntry> stack;              // index = level, 0 unused
  int depth = 0;
  std::vector<std::uint8_t> saveBuffer;  // 2 bytes per cell
  int current = 0;
  // Given to each window by DefineWindow. WindowGuard compares it to tell a window from a later
  // one under the same handle.
  int serial = 0;
  int defaultFlags = 0;
  // While off, WriteCell changes only the window's virtual screen and leaves the display as it is.
  bool echo = true;
  bool compress = true;
  bool recomposing = false;
  int effectDelayMs = 25;
  std::vector<screen::Cell> scratch;
};
WindowManager wm;

using detail::Num;
using detail::WindowRecord;

// No range check: use it after InUse or Open. The table is resized only by ResetAll, so a
// reference stays valid while windows are opened and closed, but not across a reset.
WindowRecord& Rec(int handle) { return wm.windows[std::size_t(handle)]; }

// A record counts as used by its virtualRows, which DefineWindow sets to at least 1. The range
// test comes first because Rec does not check its index.
bool InUse(int handle) {
  return handle >= 1 && handle < int(wm.windows.size()) && Rec(handle).virtualRows > 0;
}

WindowRecord& Open(int handle) {
  if (!InUse(handle)) screen::Fatal("Window" + Num(handle) + " not open");
  return Rec(handle);
}

// Size and position as DisplayWindow normalises them.
void Normalise(WindowRecord& w, int row, int col, int height, int width) {
  // The lower limits are applied before the upper ones, so the virtual size and the screen win. A
  // height of 1 becomes 3 without a scroll bar, but a window with 2 virtual rows is then cut back
  // to 2.
  height = std::max({height, (w.flags & WF_VSCROLL) ? 5 : 3, w.minRows});
  height = std::min({height, w.virtualRows, screen::ROWS});
  width = std::max({width, (w.flags & WF_HSCROLL) ? 5 : 3, w.minCols});
  width = std::min({width, w.virtualCols, screen::COLS});
  // A row or column below 1 asks for centring. With 25 screen rows and a height of 10, the top row
  // is 12 - 5 + 1 = 8.
  if (row < 1) row = screen::ROWS / 2 - height / 2 + 1;
  if (col < 1) col = screen::COLS / 2 - width / 2 + 1;
  if (row + height - 1 > screen::ROWS) row = screen::ROWS - height + 1;
  if (col + width - 1 > screen::COLS) col = screen::COLS - width + 1;
  // The shadow falls to the left for 1 and 3, to the right for 2 and 4, below for 1 and 2, above
  // for 3 and 4. The window is shifted by one cell where the shadow would leave the screen.
  int s = w.shadowPos;
  if ((s == 1 || s == 3) && col < 2) col = 2;
  if ((s == 2 || s == 4) && col + width > screen::COLS) col = screen::COLS - width;
  if ((s == 1 || s == 2) && row + height > screen::ROWS) row = screen::ROWS - height;
  if ((s == 3 || s == 4) && row < 2) row = 2;
  // A window as wide or tall as the screen has no room for its shadow: the
  // window stays whole on the screen and the shadow falls off it.
  row = std::min(row, screen::ROWS - height + 1);
  col = std::min(col, screen::COLS - width + 1);
  w.top = std::max(1, row);
  w.left = std::max(1, col);
  w.height = height;
  w.width = width;
  w.vThumb = std::clamp(w.vThumb, 1, std::max(1, height - 4));
  w.hThumb = std::clamp(w.hThumb, 1, std::max(1, width - 4));
}

// The area is one row and one column larger than a window with a shadow. With shadow 1, a window
// of 4 by 20 at row 5, column 10 gives 5 by 21 at row 5, column 9.
void SavedRect(const WindowRecord& w, int& row, int& col, int& rows, int& cols) {
  row = w.top;
  col = w.left;
  rows = w.height;
  cols = w.width;
  if (w.shadowPos >= 1 && w.shadowPos <= 4) {
    ++rows;
    ++cols;
    if (w.shadowPos == 1 || w.shadowPos == 3) --col;
    if (w.shadowPos == 3 || w.shadowPos == 4) --row;
  }
  // Keep the rectangle on the screen (a window larger than the screen).
  if (row < 1) rows -= 1 - row, row = 1;
  // The size is cut before the start is moved, since the cut needs the old start: column 0 with 21
  // columns becomes column 1 with 20.
  if (col < 1) cols -= 1 - col, col = 1;
  rows = std::max(0, std::min(rows, screen::ROWS - row + 1));
  cols = std::max(0, std::min(cols, screen::COLS - col + 1));
}

// Row and column count from 1 and are not checked, so callers pass a rectangle clipped by
// SavedRect. The source is the current drawing target, which is the scratch screen during
// Recompose.
std::vector<screen::Cell> ReadRect(int row, int col, int rows, int cols) {
  std::vector<screen::Cell> area(std::size_t(rows * cols));
  const screen::Cell* src = detail::ScreenTarget();
  for (int r = 0; r < rows; ++r)
    std::memcpy(area.data() + r * cols, src + (row - 1 + r) * screen::COLS + (col - 1),
                std::size_t(cols) * sizeof(screen::Cell));
  return area;
}

void WriteRect(int row, int col, int rows, int cols, const screen::Cell* area) {
  screen::Cell* dst = detail::ScreenTarget();
  for (int r = 0; r < rows; ++r)
    std::memcpy(dst + (row - 1 + r) * screen::COLS + (col - 1), area + r * cols,
                std::size_t(cols) * sizeof(screen::Cell));
}

// Open effects: where the growing rectangle starts and how it is anchored.
bool GrowsDown(int e) { return e != 5 && e != 6 && e != 11; }
bool GrowsAcross(int e) { return e != 3 && e != 8 && e != 10; }

void PlayOpenEffect(const WindowRecord& w, int handle, const std::vector<screen::Cell>& under,
                    const StackEntry& e) {
  int effect = w.openEffect;
  if (effect < 1 || effect > 11 || wm.recomposing) return;
  int H = w.height, W = w.width;
  bool down = GrowsDown(effect), across = GrowsAcross(effect);
  // Columns gained for each row, so that wide windows reach full width at about the time they
  // reach full height: 20 by 10 gives 20 / 10 + 1 = 3, and 60 by 10 gives 7, cut to 4.
  int step = std::min(W / std::max(1, H) + 1, 4);
  int h = down ? std::min(2, H) : H;
  int wd = across ? std::min(2, W) : W;
  while (h < H || wd < W) {
    int top = w.top, left = w.left;
    // The start moves so that one edge or the centre stays put. For effect 7 with a full height of
    // 10 and a present height of 2, the top is 8 rows lower and the bottom edge stays fixed.
    if (effect >= 7 && effect <= 9) top = w.top + H - h;
    if (effect == 1 || effect == 10) top = w.top + (H - h) / 2;
    if (effect == 4 || effect == 6 || effect == 9) left = w.left + W - wd;
    if (effect == 1 || effect == 11) left = w.left + (W - wd) / 2;
    // Each step starts from the covered screen again; otherwise the frame and shadow of the
    // smaller step would stay visible.
    WriteRect(e.saveRow, e.saveCol, e.saveRows, e.saveCols, under.data());
    detail::DrawWindowAt(w, handle, top, left, h, wd, false);
    detail::DrawShadowAt(w, top, left, h, wd);
    screen::Sleep(wm.effectDelayMs);  // shows this step
    if (down) h = std::min(H, h + 1);
    if (across) wd = std::min(W, wd + step);
  }
  WriteRect(e.saveRow, e.saveCol, e.saveRows, e.saveCols, under.data());
}

// Saves the screen under the window, draws it and puts it on the stack.
void Push(int handle, bool withEffect) {
  // The caller has already run Normalise on the record where its place or size could have changed.
  // Push uses the position and size as they are.
  WindowRecord& w = Rec(handle);
  if (wm.depth >= wm.caps.stackLevels) screen::Fatal("Too many windows on stack" + Num(wm.depth));
  StackEntry e;
  e.handle = handle;
  e.top = w.top, e.left = w.left, e.height = w.height, e.width = w.width;
  e.textAttr = w.textAttr, e.borderStyle = w.borderStyle, e.shadowPos = w.shadowPos;
  SavedRect(w, e.saveRow, e.saveCol, e.saveRows, e.saveCols);
  // Read before anything is drawn, the open effect included. Read later, it would hold parts of
  // the window itself, and Pop would put those back.
  std::vector<screen::Cell> under = ReadRect(e.saveRow, e.saveCol, e.saveRows, e.saveCols);
  std::size_t n = under.size();

  if (wm.depth > 0) {
    const StackEntry& below = wm.stack[std::size_t(wm.depth)];
    // Areas follow each other in stack order with two cells between them: an area starting at 0
    // with 100 cells is followed by one starting at 102. The first window starts at 0.
    e.start = below.start + below.storedCells + 2;
  }
  detail::CompressedArea coded;
  if (wm.compress) coded = detail::CompressCells(under.data(), n);
  // Coding is kept only when it saves room. For 200 cells the plain form takes 400 bytes, so a
  // coded form of 400 bytes or more is dropped.
  bool raw = !wm.compress || coded.bytes.size() >= n * 2;
  // Coded bytes are rounded up to whole cells of two bytes: 301 bytes take 151 cells.
  e.storedCells = raw ? int(n) : int((coded.bytes.size() + 1) / 2);
  // The save buffer is a fixed stack; an area that does not fit is refused
  // rather than written past its end.
  if (e.start + e.storedCells > int(wm.saveBuffer.size() / 2))
    screen::Fatal("Memory resources exhausted");
  std::uint8_t* dst = wm.saveBuffer.data() + std::size_t(e.start) * 2;
  if (raw) {
    for (std::size_t i = 0; i < n; ++i) {
      dst[2 * i] = screen::CellChar(under[i]);
      dst[2 * i + 1] = screen::CellAttr(under[i]);
    }
  } else {
    std::memcpy(dst, coded.bytes.data(), coded.bytes.size());
    // Set only for coded data. Pop takes two zero lengths as the sign of a plain area, so the raw
    // branch must leave them alone.
    e.attrLen = int(coded.attrLen);
    e.charLen = int(coded.charLen);
  }

  if (withEffect) PlayOpenEffect(w, handle, under, e);
  detail::DrawWindowAt(w, handle, w.top, w.left, w.height, w.width, true);
  detail::DrawShadowAt(w, w.top, w.left, w.height, w.width);

  ++wm.depth;
  wm.stack[std::size_t(wm.depth)] = e;
  w.stackLevel = wm.depth;
  // The zone covers the window without its shadow and is numbered by level, so Pop clears it by
  // the same number.
  detail::SetZone(detail::Zones::Stack, wm.depth, w.top, w.left, w.top + w.height - 1,
                  w.left + w.width - 1);
}

// Takes the top window off, restoring the screen under it.
void Pop() {
  // Only the top can come off directly. The area saved under a window holds pictures of the
  // windows below it, so restoring a lower one first would wipe out parts of those above.
  if (wm.depth <= 0) screen::Fatal("No window to remove");
  StackEntry e = wm.stack[std::size_t(wm.depth)];
  std::size_t n = std::size_t(e.saveRows * e.saveCols);
  std::vector<screen::Cell> area(n);
  const std::uint8_t* src = wm.saveBuffer.data() + std::size_t(e.start) * 2;
  if (e.attrLen == 0 && e.charLen == 0) {
    for (std::size_t i = 0; i < n; ++i) area[i] = screen::MakeCell(src[2 * i], src[2 * i + 1]);
  } else {
    detail::DecompressCells(src, std::size_t(e.attrLen), std::size_t(e.charLen), area.data(), n);
  }
  WriteRect(e.saveRow, e.saveCol, e.saveRows, e.saveCols, area.data());
  // Cleared while the handle is still in use; Push sets the level again when the window is only
  // being rebuilt.
  if (InUse(e.handle)) Rec(e.handle).stackLevel = 0;
  detail::ClearZone(detail::Zones::Stack, wm.depth);
  wm.stack[std::size_t(wm.depth)] = {};
  --wm.depth;
}

// Rebuilds the stack from `level` up off screen: every window from the top
// down to that level is taken off; `change` then runs; they are put back in
// their order, without `removed`, and with `raised` last (on top).
template <typename Change>
void Recompose(int level, int removed, int raised, Change change) {
  // The order from bottom to top is noted first, because Pop empties the stack entries.
  std::vector<int> handles;
  for (int l = level; l <= wm.depth; ++l) handles.push_back(wm.stack[std::size_t(l)].handle);
  wm.scratch.assign(screen::Cells(), screen::Cells() + screen::ROWS * screen::COLS);
  detail::RedirectScreen(wm.scratch.data());
  bool was = wm.recomposing;
  wm.recomposing = true;
  while (wm.depth >= level) Pop();
  // Runs while the affected windows are off: their old areas are already restored, and Push will
  // save and draw with the new position or size. Changing them in place would leave the old
  // picture behind.
  change();
  // If levels 2 to 4 hold windows 7, 3 and 9 and 7 is raised, the order put back is 3, 9, 7.
  for (int h : handles)
    if (h != removed && h != raised && InUse(h)) Push(h, false);
  if (raised && InUse(raised)) Push(raised, false);
  wm.recomposing = was;
  // Redirection ends before the finished picture is copied to the real screen.
  detail::RedirectScreen(nullptr);
  std::memcpy(screen::Cells(), wm.scratch.data(), wm.scratch.size() * sizeof(screen::Cell));
}

// Draws a shown window anew from its virtual screen and keeps its level. The top window is taken
// off and put back directly; a lower one needs everything above it rebuilt too. A hidden window is
// left alone.
void Redraw(int handle) {
  int level = Rec(handle).stackLevel;
  if (level <= 0) return;
  if (level == wm.depth) {
    Pop();
    Push(handle, false);
  } else {
    Recompose(level, 0, 0, [] {});
  }
}

void RecomputeThumbs(WindowRecord& w) {
  // The number of scroll positions is mapped onto the track between the arrows. With 40 virtual
  // rows and a height of 20 there are 21 positions and a track of 16, so scroll row 11 gives 10 *
  // 16 / 21 + 1 = 8.
  int vRange = std::max(1, w.virtualRows - w.height + 1);
  int hRange = std::max(1, w.virtualCols - w.width + 1);
  int vTrack = std::max(1, w.height - 4), hTrack = std::max(1, w.width - 4);
  w.vThumb = std::clamp((w.scrollRow - 1) * vTrack / vRange + 1, 1, vTrack);
  w.hThumb = std::clamp((w.scrollCol - 1) * hTrack / hRange + 1, 1, hTrack);
}

// Screen position of a client cell of a shown window, through its viewport;
// false when the cell is not visible. Rows in the fixed button area do not
// scroll.
bool ClientToScreen(const WindowRecord& w, int row, int col, int& sr, int& sc) {
  // With a button area and 10 client rows, virtual rows 9 and 10 stay on the last two lines
  // however far the window is scrolled. Other rows that would land there are hidden: at scroll row
  // 5, row 12 is the last visible one.
  int rows = detail::ClientRows(w), cols = detail::ClientCols(w);
  int off = detail::Framed(w) ? 1 : 0;
  int i = row - w.scrollRow, j = col - w.scrollCol;
  if ((w.flags & WF_BUTTONAREA) && row > rows - 2 && row <= rows)
    i = row - 1;
  else if ((w.flags & WF_BUTTONAREA) && i >= rows - 2)
    return false;
  if (i < 0 || i >= rows || j < 0 || j >= cols) return false;
  sr = w.top + off + i;
  sc = w.left + off + j;
  return true;
}

// Cells outside the virtual screen are dropped, so callers may print past an edge. The virtual
// screen is written first and in every case; a window that is hidden or covered shows the change
// when it is next drawn.
void WriteCell(int handle, int row, int col, unsigned char ch, Attr attr) {
  WindowRecord& w = Rec(handle);
  int line = detail::LineLength(w);
  if (row < 1 || row > w.virtualRows || col < 1 || col > line) return;
  screen::Cell cell = screen::MakeCell(ch, attr);
  detail::WindowCells(handle)[(row - 1) * line + (col - 1)] = cell;
  int sr, sc;
  // The test for a level above 0 is needed because a hidden window also matches the depth when no
  // window is shown.
  if (wm.echo && w.stackLevel == wm.depth && w.stackLevel > 0 &&
      ClientToScreen(w, row, col, sr, sc))
    detail::PutScreenCell(sr, sc, cell);
}

// Only the capacities survive. The tables get one extra entry because handles and levels count
// from 1, and at least one usable entry even for a capacity of 0. References from Rec are invalid
// afterwards.
void ResetAll() {
  ToolkitCapacities caps = wm.caps;
  wm = WindowManager{};
  wm.caps = caps;
  wm.windows.assign(std::size_t(std::max(1, caps.windows) + 1), WindowRecord{});
  wm.stack.assign(std::size_t(std::max(1, caps.stackLevels) + 1), StackEntry{});
  wm.saveBuffer.assign(std::size_t(std::max(0, caps.saveBufferCells)) * 2, 0);
}

}  // namespace

// ---- module internals for the other toolkit modules ----
namespace detail {
// Null means out of range only. A handle that is free but within the table gives its unused
// record.
WindowRecord* Win(int handle) {
  if (handle < 1 || handle >= int(wm.windows.size())) return nullptr;
  return &Rec(handle);
}
int WindowCapacity() { return int(wm.windows.size()) - 1; }
screen::Cell* WindowCells(int handle) { return PoolBlock(handle); }
// Takes effect the next time Normalise runs, not at once on a shown window.
void SetMinimumSize(int handle, int rows, int cols) {
  WindowRecord& w = Open(handle);
  w.minRows = std::max(1, rows);
  w.minCols = std::max(1, cols);
}
void SetCurrentWindow(int handle) { wm.current = InUse(handle) ? handle : 0; }
// Takes what is visible back into the virtual screen, for content drawn straight to the screen.
// Cells scrolled out of view keep what they held.
void CopyScreenToWindow(int handle) {
  if (!InUse(handle) || Rec(handle).stackLevel == 0) return;
  const WindowRecord& w = Rec(handle);
  screen::Cell* cells = WindowCells(handle);
  int line = LineLength(w);
  for (int row = 1; row <= w.virtualRows; ++row)
    for (int col = 1; col <= line; ++col) {
      int sr, sc;
      // A shadow's room can push a window past the screen's edge.
      if (ClientToScreen(w, row, col, sr, sc) && sr <= screen::ROWS && sc <= screen::COLS)
        cells[(row - 1) * line + (col - 1)] = ScreenTarget()[(sr - 1) * screen::COLS + (sc - 1)];
    }
}
int TopWindow() { return wm.depth > 0 ? wm.stack[std::size_t(wm.depth)].handle : 0; }
}  // namespace detail

// ---- set-up ----

void InitWindowTables() {
  wm.caps = ToolkitCapacities{};
  ResetAll();
}

void SetToolkitCapacities(const ToolkitCapacities& caps) {
  wm.caps = caps;
  ResetAll();
}

// Works with the capacities already set, so SetToolkitCapacities has to come before it.
void InitWindowManager() {
  ResetAll();
  int adapter = screen::AdapterClass();
  detail::DrawReset(adapter == 0 || adapter == 5);
  detail::PoolReset(wm.caps.poolCells);
  detail::ResetEvents();
  detail::ResetMouse();
}

// A terminal has no spare video pages: the scratch screen is ordinary memory
// whatever the flag says.
void UseVideoPageSave(int) {}

// ---- definition and display ----

int NewWindowHandle() {
  // The handle is not reserved: the same one is returned until DefineWindow uses it.
  for (int h = 1; h < int(wm.windows.size()); ++h)
    if (!InUse(h)) return h;
  return 0;
}

void DefineWindow(int handle, int rows, int cols, Attr textAttr, int borderStyle, int shadowPos,
                  int openEffect, int flags) {
  if (handle == 0) screen::Fatal("Duplicate virtual handle:" + Num(0));
  if (handle < 1 || handle >= int(wm.windows.size()))
    screen::Fatal("Bad virtual handle:" + Num(handle));
  if (InUse(handle)) screen::Fatal("Window" + Num(handle) + "is already open");
  wm.serial = (wm.serial + 1) % 32766;
  cols = std::max(1, cols);
  // Limits the virtual screen by cutting rows: 80 columns allow 16384 / 160 = 102 rows. The wide
  // type keeps the product from overflowing, and one row is left even for a very wide window.
  rows = std::max(1, int(std::min<long long>(rows, 16384 / (2LL * cols))));
  WindowRecord w;
  w.height = w.virtualRows = rows;
  w.width = w.virtualCols = cols;
  w.textAttr = detail::ScreenAttr(textAttr);
  w.borderStyle = borderStyle;
  w.shadowPos = shadowPos;
  w.openEffect = openEffect;
  w.flags = flags;
  w.serial = wm.serial;
  w.printAttr = w.textAttr;
  detail::PoolAllocate(handle, rows * cols);
  Rec(handle) = w;
  screen::Cell* cells = detail::WindowCells(handle);
  std::fill(cells, cells + rows * cols, screen::MakeCell(' ', w.textAttr));
  wm.current = handle;
}

void DisplayWindow(int handle, int row, int col, int height, int width) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  // A window already shown becomes current but is neither moved nor resized; MoveWindow and
  // ResizeWindow do that.
  if (w.stackLevel > 0 || !detail::WindowCells(handle)) return;
  if (wm.depth >= wm.caps.stackLevels) screen::Fatal("Too many windows on stack" + Num(wm.depth));
  Normalise(w, row, col, height, width);
  Push(handle, true);
}

void SetDefaultWindowFlags(int flags) { wm.defaultFlags = flags; }
int DefaultWindowFlags() { return wm.defaultFlags; }

// The handle is not returned; the new window is current, so CurrentWindow gives it.
void OpenWindow(int row, int col, int rows, int cols, Attr textAttr, int borderStyle, int shadowPos,
                int openEffect) {
  int handle = NewWindowHandle();
  if (handle == 0) screen::Fatal("Out of virtual handles:" + Num(0));
  DefineWindow(handle, rows, cols, textAttr, borderStyle, shadowPos, openEffect, wm.defaultFlags);
  DisplayWindow(handle, row, col, rows, cols);
}

void HideWindow(int handle) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  if (w.stackLevel <= 0) return;
  if (w.stackLevel == wm.depth)
    Pop();
  else
    Recompose(w.stackLevel, handle, 0, [] {});
}

void ShowWindow(int handle) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  if (w.stackLevel == 0) {
    // The remembered place is checked again, since SetMinimumSize may have raised the minimum
    // while the window was hidden.
    Normalise(w, w.top, w.left, w.height, w.width);
    Push(handle, false);
  } else if (w.stackLevel < wm.depth) {
    Recompose(w.stackLevel, 0, handle, [] {});
  }
}

void CloseWindow(int handle) {
  Open(handle);
  // Noted first because HideWindow makes the closed window current.
  int current = wm.current;
  bool wasCurrent = current == handle;
  // Hiding comes before the release and the clearing of the record, while the window still counts
  // as in use and its stack level is known.
  if (Rec(handle).stackLevel > 0) HideWindow(handle);
  detail::PoolRelease(handle);
  if (detail::PopupZonesOption() && detail::PopupMenuWindow() == handle) {
    detail::PopupMenuClosed();
    for (int z = 20; z <= 35; ++z) detail::ClearZone(detail::Zones::Menu, z);
  }
  if (detail::ObjectTrackingOption()) detail::FormWindowClosed(handle);
  Rec(handle) = WindowRecord{};
  if (wasCurrent) {
    // The next current window is the top one, passing over menus (0x0100)
    // to the next lower handle; a free handle ends the walk with none.
    int next = detail::TopWindow();
    while (next > 0 && InUse(next) && (Rec(next).flags & WF_NOTNEXT)) --next;
    wm.current = InUse(next) ? next : 0;
  } else {
    wm.current = InUse(current) ? current : 0;
  }
  SetModal(false);
}

void CloseTopWindow() {
  if (wm.depth <= 0) screen::Fatal("No window to remove");
  CloseWindow(detail::TopWindow());
}

void MoveWindow(int handle, int row, int col) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  if (w.stackLevel == 0) {
    Normalise(w, row, col, w.height, w.width);
    return;
  }
  // The window keeps its level. Those above it are rebuilt as well, since the areas saved under
  // them show it at its old place.
  Recompose(w.stackLevel, 0, 0, [&] { Normalise(Rec(handle), row, col, w.height, w.width); });
}

void ResizeWindow(int handle, int height, int width) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  auto apply = [handle, height, width] {
    WindowRecord& r = Rec(handle);
    Normalise(r, r.top, r.left, height, width);
    // A larger window may no longer need its scroll offset: with 40 virtual rows and a new height
    // of 30, scroll row 25 becomes 11.
    r.scrollRow = std::clamp(r.scrollRow, 1, std::max(1, r.virtualRows - r.height + 1));
    r.scrollCol = std::clamp(r.scrollCol, 1, std::max(1, r.virtualCols - r.width + 1));
    RecomputeThumbs(r);
  };
  if (w.stackLevel == 0)
    apply();
  else
    Recompose(w.stackLevel, 0, 0, apply);
}

void ScrollWindowTo(int handle, int row, int col) {
  WindowRecord& w = Open(handle);
  wm.current = handle;
  w.scrollRow = std::clamp(row, 1, std::max(1, w.virtualRows));
  w.scrollCol = std::clamp(col, 1, std::max(1, detail::LineLength(w)));
  if (w.flags & (WF_VSCROLL | WF_HSCROLL)) RecomputeThumbs(w);
  Redraw(handle);
}

void SelectWindow(int handle) {
  Open(handle);
  wm.current = handle;
}

void SetWindowTitle(int position, std::string_view text) {
  WindowRecord& w = Open(wm.current);
  w.titlePos = position;
  // Longer titles are cut to 20 characters.
  w.title = std::string(text.substr(0, 20));
  if (w.stackLevel == wm.depth && w.stackLevel > 0)
    RefreshWindow();
  else if (w.stackLevel > 0)
    Redraw(wm.current);
}

void RefreshWindow() {
  if (!InUse(wm.current)) return;
  WindowRecord& w = Rec(wm.current);
  // Only the top window may be drawn straight onto the screen; a lower one would paint over those
  // above it. Redraw handles that case.
  if (w.stackLevel == 0 || w.stackLevel != wm.depth) return;
  detail::DrawWindowAt(w, wm.current, w.top, w.left, w.height, w.width, true);
}

void DrawScrollBars() {
  if (!InUse(wm.current)) return;
  WindowRecord& w = Rec(wm.current);
  if (w.stackLevel == 0 || w.stackLevel != wm.depth) return;
  detail::DrawBarsAt(w);
}

void ClearWindow() {
  WindowRecord& w = Open(wm.current);
  screen::Cell* cells = detail::WindowCells(wm.current);
  std::fill(cells, cells + w.virtualRows * w.virtualCols, screen::MakeCell(' ', w.textAttr));
  w.printRow = w.printCol = 1;
  w.printAttr = w.textAttr;
  RefreshWindow();
}

// ---- printing ----

void PrintAt(int row, int col, Attr attr, std::string_view text) {
  // Positions are those of the virtual screen, not of the visible part. Text does not wrap: at
  // column 0, "AB" shows only the B, in column 1.
  int handle = wm.current;
  Open(handle);
  attr = detail::ScreenAttr(attr);
  for (std::size_t i = 0; i < text.size(); ++i)
    WriteCell(handle, row, col + int(i), static_cast<unsigned char>(text[i]), attr);
}

void PrintAtDefault(int row, int col, std::string_view text) {
  PrintAt(row, col, Open(wm.current).textAttr, text);
}

void PrintCentred(int row, Attr attr, std::string_view text) {
  // In 40 columns, a text of 10 starts at 20 - 5 = 15. A text wider than the window starts at
  // column 1 and loses its end.
  int col = Open(wm.current).virtualCols / 2 - int(text.size()) / 2;
  PrintAt(row, std::max(1, col), attr, text);
}

void PrintWithHotLetter(int row, int col, Attr attr, std::string_view text, Attr hotAttr,
                        char hotLetter) {
  PrintAt(row, col, attr, text);
  // The exact letter is tried first, then either case. In "Save As" the hot letter A marks the
  // capital at offset 5, not the small a at offset 1.
  std::size_t at = text.find(hotLetter);
  if (at == std::string_view::npos) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    for (std::size_t i = 0; i < text.size() && at == std::string_view::npos; ++i)
      if (up(text[i]) == up(hotLetter)) at = i;
  }
  if (at != std::string_view::npos) PrintAt(row, col + int(at), hotAttr, text.substr(at, 1));
}

void PrintVertical(int row, int col, Attr attr, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) PrintAt(row + int(i), col, attr, text.substr(i, 1));
}

void DrawBoxInWindow(int row, int col, int rows, int cols, Attr attr, int borderStyle) {
  int handle = wm.current;
  Open(handle);
  attr = detail::ScreenAttr(attr);
  detail::DrawFrame(rows, cols, borderStyle, [&](int r, int c, unsigned char ch) {
    WriteCell(handle, row + r, col + c, ch, attr);
  });
}

void SetPrintCursor(int row, int col, Attr attr) {
  WindowRecord& w = Open(wm.current);
  w.printRow = row;
  w.printCol = col;
  w.printAttr = detail::ScreenAttr(attr);
}

void PrintText(std::string_view text) {
  WindowRecord& w = Open(wm.current);
  int row = w.printRow, col = w.printCol;
  Attr attr = w.printAttr;
  PrintAt(row, col, attr, text);
  WindowRecord& after = Rec(wm.current);
  // The column moves on by the full length, even past the right edge; the row never changes by
  // itself.
  after.printCol = col + int(text.size());
}

void PlaceCursor(int row, int col) {
  if (!InUse(wm.current)) return;
  const WindowRecord& w = Rec(wm.current);
  int sr, sc;
  // A cell scrolled out of view, or a hidden window, leaves the cursor where it was.
  if (w.stackLevel > 0 && ClientToScreen(w, row, col, sr, sc)) screen::SetCursor(sr, sc);
}

// Turning echo on again draws nothing by itself; RefreshWindow shows what was printed meanwhile in
// the top window.
void SetScreenEcho(int on) { wm.echo = on != 0; }

// Writes to the screen alone. No window's virtual screen receives the cells, so a window drawn
// over them later does not bring them back.
void FillScreen(int row, int col, int rows, int cols, Attr attr, std::uint8_t ch) {
  screen::Cell cell = screen::MakeCell(ch, detail::ScreenAttr(attr));
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) detail::PutScreenCell(r, c, cell);
}

void PrintScreen(int row, int col, Attr attr, std::string_view text) {
  attr = detail::ScreenAttr(attr);
  for (std::size_t i = 0; i < text.size(); ++i)
    detail::PutScreenCell(row, col + int(i),
                          screen::MakeCell(static_cast<unsigned char>(text[i]), attr));
}

// ---- queries ----

int CurrentWindow() { return wm.current; }
int StackDepth() { return wm.depth; }
int WindowAtLevel(int level) {
  if (level < 1 || level > wm.depth) return 0;
  return wm.stack[std::size_t(level)].handle;
}
bool WindowOpen(int handle) { return InUse(handle); }
bool WindowShown(int handle) { return InUse(handle) && Rec(handle).stackLevel > 0; }

// A copy taken at the time of the call; it does not follow later changes. A handle not in use
// gives an empty result.
WindowInfo GetWindowInfo(int handle) {
  WindowInfo info{};
  if (!InUse(handle)) return info;
  const WindowRecord& w = Rec(handle);
  info.top = w.top, info.left = w.left, info.height = w.height, info.width = w.width;
  info.scrollRow = w.scrollRow, info.scrollCol = w.scrollCol;
  info.virtualRows = w.virtualRows, info.virtualCols = w.virtualCols;
  info.textAttr = w.textAttr;
  info.borderStyle = w.borderStyle, info.shadowPos = w.shadowPos, info.openEffect = w.openEffect;
  info.stackLevel = w.stackLevel, info.flags = w.flags;
  info.titlePos = w.titlePos, info.title = w.title;
  info.objectCount = w.objectCount, info.currentObject = w.currentObject;
  info.vThumb = w.vThumb, info.hThumb = w.hThumb;
  info.serial = w.serial;
  return info;
}

void HideCursor() { screen::ShowCursor(false); }
void ShowCursorShape(bool block) {
  screen::SetCursorBlock(block);
  screen::ShowCursor(true);
}

WindowGuard::WindowGuard(int handle) : handle_(handle), exceptions_(std::uncaught_exceptions()) {
  if (WindowOpen(handle)) serial_ = GetWindowInfo(handle).serial;
}

WindowGuard::~WindowGuard() {
  // Closes only when no exception has started since construction. Comparing counts, not testing
  // for zero, lets a guard created during another unwinding still close its window.
  if (std::uncaught_exceptions() == exceptions_) Close();
}

void WindowGuard::Close() {
  // The same handle opened again since is another window: not ours.
  if (handle_ != 0 && WindowOpen(handle_) && GetWindowInfo(handle_).serial == serial_)
    CloseWindow(handle_);
  // Makes a second call do nothing, so the destructor may follow an early Close.
  handle_ = 0;
}

}  // namespace tui
