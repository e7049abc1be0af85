// The mouse on window frames: close box, raising by a click, moving and
// resizing by dragging an outline, and the scroll bars.
#include <algorithm>
#include <vector>

#include "seams.h"
#include "vls300_internal.h"

namespace tui {
namespace {

// Turns left-button presses and releases on a window, given as offsets from its corner, into
// window events. Classify names the part that was hit, and the window's flags decide whether it
// reacts. A press can move, resize or scroll, and a drag waits here until the button is up;
// closing and raising happen on the release. Both entry points refuse free handles, windows below
// an open menu and, while Modal() holds, windows other than the current one.
enum class Part {
  TopRight,
  UpArrow,
  DownArrow,
  BottomLeft,
  LeftArrow,
  LowerRight,
  RightArrow,
  CloseBox,
  TopBorder,
  BottomTrack,
  LeftSide,
  RightTrack,
  Inside
};

// Where a point lies on a window of height h and width w (r, c from 0).
Part Classify(int r, int c, int h, int w) {
  // The order of tests settles shared cells. In a 10 x 40 window (8, 39) is DownArrow, while (9,
  // 39) passes through this block and becomes LowerRight. At height 3 both arrows would fall on
  // row 1, and UpArrow wins.
  if (c == w - 1) {
    if (r == 0) return Part::TopRight;
    if (r == 1) return Part::UpArrow;
    if (r == h - 2) return Part::DownArrow;
  }
  if (r == h - 1) {
    if (c == 0) return Part::BottomLeft;
    if (c == 1) return Part::LeftArrow;
    if (c == w - 1) return Part::LowerRight;
    if (c == w - 2) return Part::RightArrow;
  }
  if (c == 0 && r == 0) return Part::CloseBox;
  if (r == 0) return Part::TopBorder;
  if (r == h - 1) return Part::BottomTrack;
  if (c == 0) return Part::LeftSide;
  if (c == w - 1) return Part::RightTrack;
  return Part::Inside;
}

// A window under an open pull-down or pop-up menu does not react.
bool BelowMenu(const detail::WindowRecord& w) {
  int level = 0;
  for (int menu : {detail::PulldownMenuWindow(), detail::PopupMenuWindow()}) {
    const detail::WindowRecord* m = detail::Win(menu);
    // A free menu window has no virtual rows and a hidden one has level 0, so neither blocks
    // anything.
    if (m && m->virtualRows > 0) level = std::max(level, m->stackLevel);
  }
  return level > 0 && w.stackLevel < level;
}

// The outline that follows the pointer while a window is dragged, drawn over
// a copy of the screen taken when the drag started.
struct Outline {
  std::vector<screen::Cell> under;
  Attr attr;
  Outline(Attr a)
      : under(screen::Cells(), screen::Cells() + screen::ROWS * screen::COLS), attr(a) {}
  void Restore() { std::copy(under.begin(), under.end(), screen::Cells()); }
  void Draw(int top, int left, int height, int width) {
    // Wipes the previous outline, which would otherwise leave a trail.
    Restore();
    detail::DrawFrame(height, width, 1, [&](int r, int c, unsigned char ch) {
      detail::PutScreenCell(top + r, left + c, screen::MakeCell(ch, attr));
    });
  }
};

// Room a window's shadow needs on each side.
void ShadowRoom(int shadow, int& above, int& below, int& leftSide, int& rightSide) {
  above = (shadow == 3 || shadow == 4) ? 1 : 0;
  below = (shadow == 1 || shadow == 2) ? 1 : 0;
  leftSide = (shadow == 1 || shadow == 3) ? 1 : 0;
  rightSide = (shadow == 2 || shadow == 4) ? 1 : 0;
}

// Calls follow(row, col) at the press, at every move while the left button
// stays down, and at the release.
template <typename Follow>
void FollowPointer(int pressRow, int pressCol, Follow follow) {
  // follow runs at least twice, at the press and at the end. WaitLeftRelease also takes the
  // release, so it is not left pending after the drag.
  follow(pressRow, pressCol);
  while (detail::WaitButtonHeld()) follow(MouseQuery(1, 3), MouseQuery(1, 4));
  int row, col;
  detail::WaitLeftRelease(row, col);
  follow(row, col);
}

int DragMove(int handle, int pressRow, int pressCol) {
  detail::WindowRecord w = *detail::Win(handle);
  int above, below, ls, rs;
  ShadowRoom(w.shadowPos, above, below, ls, rs);
  // Hidden before Outline copies the screen, so the saved picture shows what lies beneath the
  // window.
  HideWindow(handle);
  Outline outline(w.textAttr);
  int top = w.top, left = w.left;
  auto follow = [&](int row, int col) {
    // Adding the distance from the press keeps the grabbed point under the pointer. On a 25-row
    // screen a window 10 high with shadow 2 can have top 1 to 15, which leaves a row for the
    // shadow. The inner max keeps the bounds in order, as std::clamp requires.
    top = std::clamp(w.top + row - pressRow, 1 + above,
                     std::max(1 + above, screen::ROWS - w.height + 1 - below));
    left = std::clamp(w.left + col - pressCol, 1 + ls,
                      std::max(1 + ls, screen::COLS - w.width + 1 - rs));
    outline.Draw(top, left, w.height, w.width);
  };
  FollowPointer(pressRow, pressCol, follow);
  outline.Restore();
  MoveWindow(handle, top, left);
  ShowWindow(handle);
  return EV_MOVED;
}

int DragResize(int handle, int pressRow, int pressCol) {
  detail::WindowRecord w = *detail::Win(handle);
  int above, below, ls, rs;
  ShadowRoom(w.shadowPos, above, below, ls, rs);
  // With a vertical bar, 5 rows are the least that leave a thumb cell between the two arrows.
  int minRows = std::max({w.minRows, (w.flags & WF_VSCROLL) ? 5 : 3});
  int minCols = std::max({w.minCols, (w.flags & WF_HSCROLL) ? 5 : 3});
  // The top left corner stays put, so the shadow matters only below and at the right. At top 10 on
  // 25 rows, with shadow 2 and 40 virtual rows, the limit is min(40, 15) = 15.
  int maxRows = std::max(minRows, std::min(w.virtualRows, screen::ROWS - w.top + 1 - below));
  int maxCols = std::max(minCols, std::min(w.virtualCols, screen::COLS - w.left + 1 - rs));
  HideWindow(handle);
  Outline outline(w.textAttr);
  int height = w.height, width = w.width;
  auto follow = [&](int row, int col) {
    height = std::clamp(w.height + row - pressRow, minRows, maxRows);
    width = std::clamp(w.width + col - pressCol, minCols, maxCols);
    outline.Draw(w.top, w.left, height, width);
  };
  FollowPointer(pressRow, pressCol, follow);
  // Takes the last outline off the screen before the window is shown in its new size.
  outline.Restore();
  ResizeWindow(handle, height, width);
  ShowWindow(handle);
  return EV_RESIZED;
}

// Scrolls the window itself (flag 0x2000) and redraws it, leaving the current
// window as it was.
void AutoScroll(int handle, int row, int col) {
  int current = CurrentWindow();
  ScrollWindowTo(handle, row, col);
  detail::SetCurrentWindow(current);
}

// The highest scroll row used here: 40 virtual rows in a window 10 high give 31.
int VerticalRange(const detail::WindowRecord& w) {
  return std::max(1, w.virtualRows - w.height + 1);
}
int HorizontalRange(const detail::WindowRecord& w) {
  return std::max(1, w.virtualCols - w.width + 1);
}

}  // namespace

namespace detail {

// A window event of `handle`.
Response WindowEvent(int code, int handle) {
  Event e;
  e.code = code;
  e.window = handle;
  return EventOf(std::move(e));
}

Response WindowPress(int handle, int r, int c) {
  WindowRecord* wp = Win(handle);
  if (!wp || wp->virtualRows == 0 || BelowMenu(*wp)) return NotHandled();
  WindowRecord& w = *wp;
  // Without this flag no press is handled, not even on a border that could be dragged or scrolled.
  if (!(w.flags & WF_CLICKRAISE)) return NotHandled();
  if (Modal() && handle != CurrentWindow()) return NotHandled();
  Part part = Classify(r, c, w.height, w.width);
  bool autoScroll = w.flags & WF_AUTOSCROLL;
  int pressRow = w.top + r, pressCol = w.left + c;
  int event = 0;
  if (part == Part::TopBorder && (w.flags & WF_MOVE)) {
    event = DragMove(handle, pressRow, pressCol);
  } else if (part == Part::LowerRight && (w.flags & WF_RESIZE)) {
    event = DragResize(handle, pressRow, pressCol);
  } else if (w.flags & WF_VSCROLL &&
             (part == Part::RightTrack || part == Part::UpArrow || part == Part::DownArrow)) {
    int track = std::max(1, w.height - 4);
    if (part == Part::RightTrack) {
      event = EV_VSCROLL_TRACK;
      // Reverses the drawing offset, since the thumb stands at offset 1 + vThumb. It is set even
      // without auto-scroll, when the contents are not moved here.
      w.vThumb = std::clamp(r - 1, 1, track);
      if (autoScroll) {
        int row, col;
        WaitLeftRelease(row, col);
        // Height 14 gives track 10 and 43 virtual rows give range 30, so thumb 5 leads to row 4 *
        // 30 / 10 + 1 = 13.
        AutoScroll(handle, (w.vThumb - 1) * VerticalRange(w) / track + 1, w.scrollCol);
      }
    } else {
      event = part == Part::UpArrow ? EV_VSCROLL_UP : EV_VSCROLL_DOWN;
      if (autoScroll)
        AutoScroll(handle,
                   std::clamp(w.scrollRow + (event == EV_VSCROLL_UP ? -1 : 1), 1, VerticalRange(w)),
                   w.scrollCol);
    }
  } else if (w.flags & WF_HSCROLL &&
             (part == Part::BottomTrack || part == Part::LeftArrow || part == Part::RightArrow)) {
    int track = std::max(1, w.width - 4);
    if (part == Part::BottomTrack) {
      event = EV_HSCROLL_TRACK;
      w.hThumb = std::clamp(c - 1, 1, track);
      if (autoScroll) {
        int row, col;
        WaitLeftRelease(row, col);
        AutoScroll(handle, w.scrollRow, (w.hThumb - 1) * HorizontalRange(w) / track + 1);
      }
    } else {
      event = part == Part::LeftArrow ? EV_HSCROLL_LEFT : EV_HSCROLL_RIGHT;
      if (autoScroll)
        AutoScroll(
            handle, w.scrollRow,
            std::clamp(w.scrollCol + (event == EV_HSCROLL_LEFT ? -1 : 1), 1, HorizontalRange(w)));
    }
  }
  return event ? WindowEvent(event, handle) : NotHandled();
}

Response WindowRelease(int handle, int r, int c) {
  WindowRecord* wp = Win(handle);
  if (!wp || wp->virtualRows == 0 || BelowMenu(*wp)) return NotHandled();
  WindowRecord& w = *wp;
  if (Modal() && handle != CurrentWindow()) return NotHandled();
  Part part = Classify(r, c, w.height, w.width);
  // Tested before raising and without asking for WF_CLICKRAISE, so a background window can be
  // closed directly when nothing is modal.
  if (part == Part::CloseBox && (w.flags & WF_CLOSEBOX)) {
    // CloseWindow frees the handle, so w must not be read after it; the event still carries the
    // number.
    if (w.flags & WF_CLOSE)
      CloseWindow(handle);
    else
      HideWindow(handle);
    // TopWindow gives 0 when no window is left, which makes none current.
    SetCurrentWindow(TopWindow());
    return WindowEvent(EV_CLOSED, handle);
  }
  if ((w.flags & WF_CLICKRAISE) && handle != CurrentWindow() && !Modal()) {
    ShowWindow(handle);
    return WindowEvent(EV_RAISED, handle);
  }
  return NotHandled();
}

}  // namespace detail
}  // namespace tui
