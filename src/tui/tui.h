// The toolkit's operations that the application calls. Windows, events and
// their module state live in the toolkit; the application only passes handles,
// positions and texts (code page 437 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui_bytes.h"
#include "tui_event.h"
#include "tui_keys.h"

namespace tui {

using Attr = std::uint8_t;

// ---- shared toolkit state ----

// Error code left by the readers of resource and help files: 0, 53 (file not
// found) or 63 (resource absent).
int ToolkitError();
void SetToolkitError(int code);
// The help topic shown by F1; set by menus and form objects.
int CurrentHelpTopic();
void SetCurrentHelpTopic(int topic);
// The system date as a date text, mm-dd-yyyy, from the local clock.
std::string SystemDateText();

// ---- screen primitives and window manager (vls300) ----

// Fixed frame styles and flags.
constexpr int WF_CLOSEBOX = 0x0001;
constexpr int WF_RESIZE = 0x0002;
constexpr int WF_MOVE = 0x0004;
constexpr int WF_HSCROLL = 0x0008;
constexpr int WF_VSCROLL = 0x0010;
constexpr int WF_CLICKRAISE = 0x0040;
constexpr int WF_NOFRAME = 0x0080;
constexpr int WF_NOTNEXT = 0x0100;
constexpr int WF_CLOSE = 0x0200;
constexpr int WF_BUTTONAREA = 0x0400;
constexpr int WF_HELP = 0x1000;
constexpr int WF_AUTOSCROLL = 0x2000;

struct ToolkitCapacities {
  int windows = 30;
  int stackLevels = 30;
  int poolCells = 31999;
  int saveBufferCells = 4097;
  int menus = 15;
  int menuEntries = 21;
  int formObjects = 32;
};

void InitWindowTables();
void SetToolkitCapacities(const ToolkitCapacities& caps);
void InitWindowManager();
void UseVideoPageSave(int flag);
int NewWindowHandle();
void DefineWindow(int handle, int rows, int cols, Attr textAttr, int borderStyle, int shadowPos,
                  int openEffect, int flags);
void DisplayWindow(int handle, int row, int col, int height, int width);
void OpenWindow(int row, int col, int rows, int cols, Attr textAttr, int borderStyle, int shadowPos,
                int openEffect);
void SetDefaultWindowFlags(int flags);
int DefaultWindowFlags();
void CloseWindow(int handle);
void CloseTopWindow();
void HideWindow(int handle);
void ShowWindow(int handle);
void MoveWindow(int handle, int row, int col);
void ResizeWindow(int handle, int height, int width);
void ScrollWindowTo(int handle, int row, int col);
void SelectWindow(int handle);
void SetWindowTitle(int position, std::string_view text);
void RefreshWindow();
void DrawScrollBars();
void PrintAt(int row, int col, Attr attr, std::string_view text);
void PrintAtDefault(int row, int col, std::string_view text);
void PrintCentred(int row, Attr attr, std::string_view text);
void PrintWithHotLetter(int row, int col, Attr attr, std::string_view text, Attr hotAttr,
                        char hotLetter);
void PrintVertical(int row, int col, Attr attr, std::string_view text);
void DrawBoxInWindow(int row, int col, int rows, int cols, Attr attr, int borderStyle);
void PlaceCursor(int row, int col);
// Blanks the current window's virtual screen in its text attribute and puts
// its print cursor at row 1, column 1 (redrawn when on top).
void ClearWindow();
// The current window's print cursor: PrintText writes there in the cursor's
// attribute and moves the cursor past the text.
void SetPrintCursor(int row, int col, Attr attr);
void PrintText(std::string_view text);
void SetScreenEcho(int on);
void FillScreen(int row, int col, int rows, int cols, Attr attr, std::uint8_t ch);
void PrintScreen(int row, int col, Attr attr, std::string_view text);
constexpr Attr MakeAttr(int fg, int bg) {
  return Attr(((bg + (fg >= 16 ? 8 : 0)) * 16 + (fg % 16)) & 0xFF);
}

// Queries of window state.
int CurrentWindow();  // 0 = none
int StackDepth();
int WindowAtLevel(int level);  // handle shown at a stack level, 0 = none
bool WindowOpen(int handle);   // defined (virtual screen allocated)
bool WindowShown(int handle);
struct WindowInfo {
  int top, left, height, width;
  int scrollRow, scrollCol;
  int virtualRows, virtualCols;
  Attr textAttr;
  int borderStyle, shadowPos, openEffect, stackLevel, flags;
  int titlePos;
  std::string title;
  int objectCount, currentObject;
  int vThumb, hThumb;
  int serial;
};
WindowInfo GetWindowInfo(int handle);

// Closes a window when the scope that opened it is left, on every return. A
// window that is gone by then (closed by its close box, or by Close) is left
// alone. Close closes it at once, before what follows is shown. An exception
// on its way through (a test's script running out) leaves the screen as it
// is, for whoever catches it to read.
class WindowGuard {
 public:
  explicit WindowGuard(int handle);
  ~WindowGuard();
  WindowGuard(const WindowGuard&) = delete;
  WindowGuard& operator=(const WindowGuard&) = delete;
  int Handle() const { return handle_; }
  void Close();

 private:
  int handle_ = 0;
  int serial_ = 0;
  int exceptions_ = 0;
};
// Cursor, hidden or shown, and its shape (block in overwrite mode, underline
// otherwise), through the toolkit.
void HideCursor();
void ShowCursorShape(bool block);

// ---- event manager (geventm, bevent, wevent) ----

// Event codes and scan codes are named in tui_keys.h.

int GetEvent(int query);
// Registers a key (a character followed by a blank, or a zero byte and a scan
// code) under an id 0..127.
void RegisterHotKey(int id, std::string_view key);
void SetClockDisplay(int window, int row, int col, Attr attr, int on);
void SetDateDisplay(int window, int row, int col, Attr attr, int on);
void SetEventTimeout(int ticks);
// Three switches, all on unless a test turns one off: CloseWindow clears the
// pop-up menu's zones; CloseWindow deletes the window's form objects; each
// window keeps its own print cursor.
struct ToolkitOptions {
  bool popupZones = true;
  bool objectTracking = true;
  bool windowExtras = true;
};
void SetToolkitOptions(const ToolkitOptions& options);
int MouseInit(int& buttons);
void MouseShutdown();
void HideMouse();
void ShowMouse();
int MouseQuery(int button, int what);
void SetMouseLimits(int top, int left, int bottom, int right);
void DefineMouseZone(int zone, int row, int col, int height, int width);
void ClearMouseZones();
void Delay(int ms);
// The last key as typed: one character, or a zero byte and the scan code.
std::string LastKey();
std::uint8_t LastShiftState();
// The Alt letter of the last key ('F' for Alt-F), 0 when it had none.
char LastAltLetter();
// The next GetEvent takes the last key read once more, as if typed again: a
// screen that any key only ends passes the key on this way.
void RepeatLastKey();
// Modal state (message boxes, help, the file picker): clicks on other windows
// and on the menu bar are inert while it is set.
void SetModal(bool on);
bool Modal();

}  // namespace tui

#include "tui_dialog.h"
#include "tui_file.h"
#include "tui_form.h"
#include "tui_help.h"
#include "tui_menu.h"
#include "tui_system.h"
#include "tui_util.h"
