// Painting menu items: texts with their hot letters, check marks, the
// highlight pointer, separators that join the frame, shaded lines; and the
// menu windows they are painted into.
//
// Menu windows are borderless, with the frame drawn into their first and last
// rows and columns, so that a separator can join the frame with T-pieces and
// the whole menu is in the window's own cells (it survives being covered).
// An item of a menu of width w on window row r: cells 2 .. w + 3 are the
// item's, its text starts in column 3 (the check mark's column), and the
// separator runs over all w + 4 columns.
#include <cctype>

#include "menustate.h"

namespace tui::detail {

namespace {

constexpr std::uint8_t CHECK_MARK = 251;  // √
constexpr std::uint8_t POINTER = 16;      // ►
constexpr std::uint8_t SHADE = 176;       // ░

// Junctions and line of a separator for frame styles 0..16, in code page 437:
// "─├╠╟╞░▒▓█───═├╠├╠", "─┤╣╢╡░▒▓█───═┤╣┤╣" and "──═─═░▒▓█───═─═─═".
constexpr std::uint8_t SEPARATOR_LEFT[17] = {196, 195, 204, 199, 198, 176, 177, 178, 219,
                                             196, 196, 196, 205, 195, 204, 195, 204};
constexpr std::uint8_t SEPARATOR_RIGHT[17] = {196, 180, 185, 182, 181, 176, 177, 178, 219,
                                              196, 196, 196, 205, 180, 185, 180, 185};
constexpr std::uint8_t SEPARATOR_LINE[17] = {196, 196, 205, 196, 205, 176, 177, 178, 219,
                                             196, 196, 196, 205, 196, 205, 196, 205};

// Styles 0 and 9..12 have no side lines: the highlight needs a pointer there.
bool HasSideLines(int style) { return !(style == 0 || (style >= 9 && style <= 12)); }

std::size_t HotPosition(const std::string& text, char hot) {
  if (!hot) return std::string::npos;
  int up = std::toupper(static_cast<unsigned char>(hot));
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) == up) return i;
  return std::string::npos;
}

}  // namespace

ItemPaint PullDownPaint() {
  const menufile::Colours& c = Menus().colours;
  return {Attr(c.PullTextAttr),      Attr(c.PullHighlightAttr), Attr(c.PullHotAttr),
          Attr(c.PullSeparatorAttr), Attr(c.PullPointerAttr),   int(c.PullBorder),
          int(c.PullShadow)};
}

ItemPaint PopupPaint() {
  const menufile::Colours& c = Menus().colours;
  return {Attr(c.PopTextAttr),      Attr(c.PopHighlightAttr), Attr(c.PopHotAttr),
          Attr(c.PopSeparatorAttr), Attr(c.PopPointerAttr),   int(c.PopBorder),
          int(c.PopShadow)};
}

char HotLetterOf(int menu, int item) {
  return char(std::toupper(MenuItemAt(menu, item).HotLetter));
}

void PaintHotText(int row, int col, const std::string& text, char hot, Attr attr, Attr hotAttr) {
  PrintAt(row, col, attr, text);
  std::size_t at = HotPosition(text, hot);
  if (at != std::string::npos && hotAttr != attr)
    PrintAt(row, col + int(at), hotAttr, text.substr(at, 1));
}

void PaintMenuItem(int menu, int item, int row, const ItemPaint& paint, bool highlighted) {
  const menufile::Item& it = MenuItemAt(menu, item);
  int w = ItemWidth(menu);
  switch (it.Kind) {
    case menufile::KIND_INACTIVE:
    case menufile::KIND_ITEM:
    case menufile::KIND_CHECKED: {
      Attr attr = highlighted ? paint.highlight : paint.text;
      Attr hot = highlighted ? paint.highlight : paint.hot;
      PrintAt(row, 2, attr, std::string(std::size_t(w + 2), ' '));
      // A text longer than the menu is cut at the frame.
      PaintHotText(row, 3, it.Text.substr(0, std::size_t(w + 1)), char(it.HotLetter), attr, hot);
      if (it.Kind == menufile::KIND_CHECKED)
        PrintAt(row, 3, attr, std::string(1, char(CHECK_MARK)));
      if (highlighted && !HasSideLines(paint.border))
        PrintAt(row, 3, paint.pointer, std::string(1, char(POINTER)));
      break;
    }
    case menufile::KIND_SEPARATOR: {
      std::uint8_t left, line, right;
      if (paint.border > 1000) {
        left = line = right = std::uint8_t(paint.border - 1000);
      } else {
        int s = (paint.border >= 0 && paint.border <= 16) ? paint.border : 1;
        left = SEPARATOR_LEFT[s];
        line = SEPARATOR_LINE[s];
        right = SEPARATOR_RIGHT[s];
      }
      std::string text;
      if (HasSideLines(paint.border)) {
        text = std::string(1, char(left)) + std::string(std::size_t(w + 2), char(line)) +
               std::string(1, char(right));
      } else {
        text = std::string(std::size_t(w + 4), char(line));
      }
      PrintAt(row, 1, paint.separator, text);
      break;
    }
    case menufile::KIND_SHADED:
      PrintAt(row, 2, paint.separator, std::string(std::size_t(w + 2), char(SHADE)));
      break;
    default:
      PrintAt(row, 2, paint.text, std::string(std::size_t(w + 2), ' '));
      break;
  }
}

void PaintMenuFrame(int rows, int cols, const ItemPaint& paint) {
  DrawBoxInWindow(1, 1, rows, cols, paint.text, paint.border);
}

int OpenMenuWindow(int row, int col, int rows, int cols, Attr attr, int shadow, int flags,
                   int& serial) {
  int previousFlags = DefaultWindowFlags();
  SetDefaultWindowFlags(flags | WF_NOFRAME);
  OpenWindow(row, col, rows, cols, attr, 0, shadow, 0);
  SetDefaultWindowFlags(previousFlags);
  int handle = CurrentWindow();
  serial = handle ? GetWindowInfo(handle).serial : 0;
  return handle;
}

void CloseMenuWindow(int handle, int serial) {
  // The application may have closed every window itself (CloseAllWindows);
  // a handle since reused by another window must not be closed.
  if (handle && WindowOpen(handle) && GetWindowInfo(handle).serial == serial) CloseWindow(handle);
}

}  // namespace tui::detail
