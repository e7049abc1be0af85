// Drawing windows: frames in the twenty border styles, the viewport of the
// virtual screen, shadows, scroll bars and titles, and the monochrome table.
#include <algorithm>
#include <array>
#include <string_view>

#include "vls300_internal.h"

namespace tui::detail {
namespace {

// Composes windows cell by cell into one target, the physical screen or a scratch buffer set by
// RedirectScreen. DrawWindowAt lays down frame, viewport, rule joints, scroll bars and title in
// that order, later steps overwriting earlier ones. Shadows recolour what the target already
// holds, so the cells beneath must be drawn first. Rows and columns count from 1, and writes off
// the screen are dropped. The target and the monochrome table are shared through ds, which
// DrawReset fills.
struct DrawState {
  screen::Cell* scratch = nullptr;  // recomposition target, nullptr = the screen
  bool mono = false;
  std::array<Attr, 256> monoTable{};
};
DrawState ds;

// Corners TL TR BL BR, side V, top H, bottom H (code page 437).
constexpr FrameChars FRAMES[20] = {
    {' ', ' ', ' ', ' ', ' ', ' ', ' '}, {218, 191, 192, 217, 179, 196, 196},
    {201, 187, 200, 188, 186, 205, 205}, {214, 183, 211, 189, 186, 196, 196},
    {213, 184, 212, 190, 179, 205, 205}, {176, 176, 176, 176, 176, 176, 176},
    {177, 177, 177, 177, 177, 177, 177}, {178, 178, 178, 178, 178, 178, 178},
    {219, 219, 219, 219, 219, 219, 219}, {223, 223, ' ', ' ', ' ', 223, ' '},
    {223, 223, 220, 220, ' ', 223, 220}, {196, 196, 196, 196, ' ', 196, 196},
    {205, 205, 205, 205, ' ', 205, 205}, {179, 179, 179, 179, 179, ' ', ' '},
    {186, 186, 186, 186, 186, ' ', ' '}, {17, 191, 192, 217, 179, 196, 196},
    {17, 187, 200, 188, 186, 205, 205},  {254, 254, 254, 254, 179, 196, 196},
    {219, 219, 219, 219, 179, 196, 196}, {197, 197, 197, 197, 179, 196, 196},
};

constexpr unsigned char ARROW_UP = 24, ARROW_DOWN = 25, ARROW_RIGHT = 26, ARROW_LEFT = 27;
constexpr unsigned char TRACK = 176, THUMB = 219, THUMB_SHADED = 178;

// Colour attributes on a monochrome display: dark backgrounds read as normal
// text (bright foregrounds as intense), light backgrounds as reverse video,
// and shadows (a dark colour on black) as dim so they still stand apart.
Attr MonoFor(int attr) {
  Attr blink = Attr(attr & 0x80);
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  // Equal colours hide text and must keep hiding it: 0x11 becomes 0x77. This comes before the
  // light-background test, which would turn 0x22 into readable 0x70.
  if (fg == bg && fg < 8) return Attr(blink | (bg == 0 ? 0x00 : 0x77));
  bool lightBg = bg == 2 || bg == 3 || bg == 6 || bg == 7;
  if (lightBg) return Attr(blink | 0x70);
  if (fg >= 8) return Attr(blink | 0x0F);
  if (bg == 0 && fg != 7) return Attr(blink | 0x08);
  return Attr(blink | 0x07);
}

void Put(int row, int col, unsigned char ch, Attr attr) {
  PutScreenCell(row, col, screen::MakeCell(ch, attr));
}

// The frame's side where a rule inside the window runs into it: joined
// (├ ┤ ╟ ╢ ╞ ╡ ╠ ╣), so the rule does not stop half a cell short of the frame.
unsigned char JoinedSide(unsigned char side, unsigned char rule, bool left) {
  // Expects side 179 or 186 and rule 196 or 205, as JoinRules checks. A double side (186) met by a
  // single rule (196) at the left gives 199, ╟.
  const bool single = rule == 196;
  if (side == 179) return single ? (left ? 195 : 180) : (left ? 198 : 181);
  return single ? (left ? 199 : 182) : (left ? 204 : 185);
}

// Reads finished cells from target but writes through Put, so target must be the current
// ScreenTarget(). Corner rows are left out.
void JoinRules(const screen::Cell* target, int top, int left, int height, int width) {
  for (int r = top + 1; r < top + height - 1; ++r) {
    if (r < 1 || r > screen::ROWS) continue;
    const struct {
      int side, inner;
      bool left;
    } edges[] = {{left, left + 1, true}, {left + width - 1, left + width - 2, false}};
    for (const auto& e : edges) {
      // target is indexed directly here, so a side whose inner neighbour is off the screen gets no
      // joint.
      if (e.side < 1 || e.side > screen::COLS || e.inner < 1 || e.inner > screen::COLS) continue;
      const screen::Cell side = target[(r - 1) * screen::COLS + e.side - 1];
      const unsigned char rule = screen::CellChar(target[(r - 1) * screen::COLS + e.inner - 1]);
      const unsigned char sideChar = screen::CellChar(side);
      if ((rule == 196 || rule == 205) && (sideChar == 179 || sideChar == 186))
        Put(r, e.side, JoinedSide(sideChar, rule, e.left), screen::CellAttr(side));
    }
  }
}

}  // namespace

void DrawReset(bool monochrome) {
  ds.scratch = nullptr;
  ds.mono = monochrome;
  for (int a = 0; a < 256; ++a) ds.monoTable[a] = MonoFor(a);
}

// The buffer is borrowed and must hold ROWS * COLS cells for as long as it is the target.
void RedirectScreen(screen::Cell* scratch) { ds.scratch = scratch; }

screen::Cell* ScreenTarget() { return ds.scratch ? ds.scratch : screen::Cells(); }

void PutScreenCell(int row, int col, screen::Cell cell) {
  if (row < 1 || row > screen::ROWS || col < 1 || col > screen::COLS) return;
  ScreenTarget()[(row - 1) * screen::COLS + (col - 1)] = cell;
}

Attr ScreenAttr(Attr attr) { return ds.mono ? ds.monoTable[attr] : attr; }

FrameChars FrameFor(int style) {
  // Styles above 255 carry a character in their low byte: 298 & 0xFF is 42, a frame of asterisks.
  // Negative styles and 20 to 255 get the blank frame.
  if (style > 255) {
    auto ch = static_cast<unsigned char>(style & 0xFF);
    return {ch, ch, ch, ch, ch, ch, ch};
  }
  if (style < 0 || style >= 20) return FRAMES[0];
  return FRAMES[style];
}

void DrawWindowAt(const WindowRecord& w, int handle, int top, int left, int height, int width,
                  bool full) {
  Attr attr = w.textAttr;
  bool framed = Framed(w);
  if (framed)
    DrawFrame(height, width, w.borderStyle,
              [&](int r, int c, unsigned char ch) { Put(top + r, left + c, ch, attr); });

  int rows = framed ? height - 2 : height;
  int cols = framed ? width - 2 : width;
  int r0 = framed ? top + 1 : top, c0 = framed ? left + 1 : left;
  int line = LineLength(w);
  const screen::Cell blank = screen::MakeCell(' ', attr);
  const screen::Cell* cells = WindowCells(handle);
  screen::Cell* target = ScreenTarget();
  for (int i = 0; i < rows; ++i) {
    int row = r0 + i;
    if (row < 1 || row > screen::ROWS) continue;
    int vr = w.scrollRow + i;
    // With a button area the last two client rows stay blank, whatever the virtual screen holds
    // there.
    bool fixedArea = (w.flags & WF_BUTTONAREA) && i >= rows - 2;
    for (int j = 0; j < cols; ++j) {
      int col = c0 + j;
      if (col < 1 || col > screen::COLS) continue;
      int vc = w.scrollCol + j;
      screen::Cell cell = blank;
      if (!fixedArea && cells && vr >= 1 && vr <= w.virtualRows && vc >= 1 && vc <= line)
        cell = cells[(vr - 1) * line + (vc - 1)];
      target[(row - 1) * screen::COLS + (col - 1)] = cell;
    }
  }
  // Needs frame and contents in place, and runs before the bars, whose track replaces side
  // characters.
  if (framed) JoinRules(target, top, left, height, width);
  if (!full || !framed) return;

  if ((w.flags & WF_HSCROLL) && width >= 4) {
    int r = top + height - 1;
    // The track fills the border between the corners, then the arrows replace its ends. At width
    // 20 the arrows sit at offsets 1 and 18, and hThumb 1 to 16 lands on offsets 2 to 17.
    for (int c = 2; c <= width - 1; ++c) Put(r, left + c - 1, TRACK, attr);
    Put(r, left + 1, ARROW_LEFT, attr);
    Put(r, left + width - 2, ARROW_RIGHT, attr);
    if (w.hThumb >= 1 && w.hThumb <= width - 4) Put(r, left + 1 + w.hThumb, THUMB, attr);
  }
  if ((w.flags & WF_VSCROLL) && height >= 4) {
    int c = left + width - 1;
    for (int r = 2; r <= height - 1; ++r) Put(top + r - 1, c, TRACK, attr);
    Put(top + 1, c, ARROW_UP, attr);
    Put(top + height - 2, c, ARROW_DOWN, attr);
    if (w.vThumb >= 1 && w.vThumb <= height - 4) Put(top + 1 + w.vThumb, c, THUMB, attr);
  }

  if (w.titlePos >= 1 && w.titlePos <= 6) {
    std::string_view t = w.title;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    int len = std::min<int>(int(t.size()), std::max(0, width - 3));
    t = t.substr(0, std::size_t(len));
    int pos = (w.titlePos - 1) % 3;
    // With width 30 and a 9-character title, start is 2 at the left, 11 in the centre and 19 at
    // the right.
    int start = pos == 0 ? 2 : pos == 1 ? width / 2 - len / 2 : width - 2 - len;
    int r = w.titlePos <= 3 ? top : top + height - 1;
    for (int i = 0; i < len; ++i) Put(r, left + start + i, static_cast<unsigned char>(t[i]), attr);
  }
}

void DrawShadowAt(const WindowRecord& w, int top, int left, int height, int width) {
  if (w.shadowPos < 1 || w.shadowPos > 4) return;
  // The cells keep their characters and take the window's background colour
  // as foreground on black.
  Attr attr = ScreenAttr(Attr((w.textAttr >> 4) & 0x07));
  auto shade = [&](int row, int col) {
    if (row < 1 || row > screen::ROWS || col < 1 || col > screen::COLS) return;
    screen::Cell& c = ScreenTarget()[(row - 1) * screen::COLS + (col - 1)];
    c = screen::MakeCell(screen::CellChar(c), attr);
  };
  // Positions 1 and 2 fall below, 3 and 4 above; odd ones go left, even ones right. A 4 x 20
  // window at row 5, column 10 with shadow 2 shades column 30 in rows 6 to 9, then row 9 in
  // columns 11 to 29.
  bool below = w.shadowPos <= 2, right = w.shadowPos == 2 || w.shadowPos == 4;
  int sideCol = right ? left + width : left - 1;
  int rowFrom = below ? top + 1 : top - 1;
  for (int r = rowFrom; r < rowFrom + height; ++r) shade(r, sideCol);
  int edgeRow = below ? top + height : top - 1;
  int colFrom = right ? left + 1 : left - 1;
  // The corner cell belongs to both strips and was shaded by the side loop, so it is left out
  // here.
  for (int c = colFrom; c < colFrom + width; ++c)
    if (c != sideCol || edgeRow < rowFrom || edgeRow >= rowFrom + height) shade(edgeRow, c);
}

void DrawBarsAt(const WindowRecord& w) {
  if (!Framed(w)) return;
  Attr attr = w.textAttr;
  if ((w.flags & WF_HSCROLL) && w.width >= 4) {
    int r = w.top + w.height - 1;
    // Starts and ends one cell further in than the track in DrawWindowAt, so the arrows drawn
    // there remain.
    for (int c = 3; c <= w.width - 2; ++c) Put(r, w.left + c - 1, TRACK, attr);
    if (w.hThumb >= 1 && w.hThumb <= w.width - 4) Put(r, w.hThumb + w.left + 1, THUMB_SHADED, attr);
  }
  if ((w.flags & WF_VSCROLL) && w.height >= 4) {
    int c = w.left + w.width - 1;
    for (int r = 3; r <= w.height - 2; ++r) Put(w.top + r - 1, c, TRACK, attr);
    if (w.vThumb >= 1 && w.vThumb <= w.height - 4) Put(w.vThumb + w.top + 1, c, THUMB_SHADED, attr);
  }
}

}  // namespace tui::detail
