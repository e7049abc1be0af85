// The screen layer: the only code that touches the terminal, the clock, the
// speaker, the printer queue and child processes. Toolkit modules draw into the
// cell copy below and read keys and mouse reports through it; the backend
// (terminal or virtual) decides how that reaches a user or a test.
//
// Two backends implement the `backend` functions at link time:
//   screen_term.cpp    the real terminal (the creelbox executable), which hands
//                      over to the desktop window (screen_window.cpp) when
//                      SelectWindow chose it
//   screen_virtual.cpp an in-memory screen with a scripted input queue (tests)
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tui::screen {

constexpr int ROWS = 25;
constexpr int COLS = 80;

// One cell as in text-mode video memory: character byte (code page 437) in the
// low byte, attribute in the high byte.
using Cell = std::uint16_t;
constexpr Cell MakeCell(std::uint8_t ch, std::uint8_t attr) { return Cell(ch | (attr << 8)); }
constexpr std::uint8_t CellChar(Cell c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t CellAttr(Cell c) { return std::uint8_t(c >> 8); }

// BIOS keyboard shift-state bits.
constexpr std::uint8_t SHIFT_RIGHT = 0x01;
constexpr std::uint8_t SHIFT_LEFT = 0x02;
constexpr std::uint8_t SHIFT_CTRL = 0x04;
constexpr std::uint8_t SHIFT_ALT = 0x08;

// A DOS key: ch 1..255 for a character key, or ch 0 and a scan code for an
// extended key. `shift` is the shift state at the time of the key.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::uint8_t shift = 0;
  bool operator==(const Key&) const = default;
};

// Mouse report from the terminal, in 1-based screen cells.
enum class MouseAction : std::uint8_t { Press, Release, Move };
enum class MouseButton : std::uint8_t { None = 0, Left = 1, Right = 2, Middle = 4 };
struct MouseReport {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;
  int row = 1;
  int col = 1;
  bool operator==(const MouseReport&) const = default;
};

// A fatal toolkit error under the virtual backend: tests catch it and read the
// message. The terminal backend restores the terminal and exits with status 1.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The virtual backend throws this when the program waits for input that the
// script will never give, so a test of a screen that never returns still ends.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- the cell copy of the physical screen (common to both backends) ----

// The 80 x 25 cells, row-major. Writing here changes what the next flush shows.
Cell* Cells();
inline Cell& At(int row, int col) { return Cells()[(row - 1) * COLS + (col - 1)]; }

// Hardware text cursor: 1-based position, shown or hidden, block or underline.
void SetCursor(int row, int col);
void ShowCursor(bool shown);
void SetCursorBlock(bool block);
int CursorRow();
int CursorCol();
bool CursorShown();
bool CursorBlock();

// The keyboard's Insert toggle (BIOS flag): Ins flips it; it starts off.
bool InsertToggle();
void SetInsertToggle(bool on);

// The mouse pointer: an attribute cursor (the cell's attribute XOR 0x77)
// that the backend applies on output, so the cell copy itself stays clean.
void SetPointer(int row, int col, bool shown);
int PointerRow();
int PointerCol();
bool PointerShown();

// Mouse reports are handed to this callback as they are decoded (the toolkit's
// mouse layer keeps the press/release counts and draws its cursor).
using MouseCallback = void (*)(const MouseReport&);
void SetMouseCallback(MouseCallback callback);
void DeliverMouse(const MouseReport& report);  // used by the backends

// ---- backend operations ----

// Chooses the desktop window (SDL) instead of the terminal, before Init: the
// program's own window, keys with a real Alt, tones through the sound card.
// False, with the reason, where there is no display or no SDL; the virtual
// backend has no window.
bool SelectWindow(std::string& problem);

// Starts the backend. The terminal backend enters raw mode, the alternate screen
// and mouse reporting; it fails with a message on stderr and exit status 1 when
// there is no usable terminal.
void Init();
// Restores the terminal (idempotent; also run on every way out).
void Shutdown();

// Adapter class: 4 colour, 5 monochrome.
int AdapterClass();
bool MousePresent();

// Sends what changed in the cell copy (and the cursor) to the display.
void Flush();

// Input. KeyWaiting never blocks. ReadKey takes the next key if there is one.
bool KeyWaiting();
bool ReadKey(Key& key);
// Current shift state (Alt held etc.) as far as the terminal can tell.
std::uint8_t ShiftState();

// Flushes, then blocks until input arrives or `ms` milliseconds pass (also
// wakes for terminal resizes). Returns true when input is waiting. Mouse
// reports that arrive are passed to the mouse callback before it returns.
bool WaitInput(int ms);

// Time: ticks at 18.2 per second since start, milliseconds since start, and
// the local time of day and date.
long Ticks();
long NowMs();
struct LocalTime {
  int hour, minute, second;
  int day, month, year;
};
LocalTime Now();
// Milliseconds until the time of day reaches its next whole second (1..1000).
int MsToNextSecond();
// Whether the shift state can change with no input to wake on (the Linux
// console, where a lone Alt press is seen only by looking): an idle wait must
// then look again soon.
bool ShiftStateNeedsPolling();

// Flushes and sleeps (no busy waiting).
void Sleep(int ms);

// Sound: the standard beep, and a tone of a frequency for a duration.
void Beep();
void Tone(int hz, int ms);

// Runs the user's interactive shell with the terminal restored; returns its
// exit status. The screen is redrawn from the cell copy afterwards.
int RunShell(std::string_view banner);

// Printer: one job at a time for the print queue (or the file or device
// CREELBOX_PRINTER names). Begin starts it, Write adds code page 437 text,
// End(true) sends it and End(false) drops it with nothing of it left queued.
// Results: 0 ok, 1 device fault (no spooler/device), 2 out of paper (full
// disk), 3 anything else, 4 no print queue; a failed call leaves the job as
// it was. The title names the job in the queue.
int PrinterBegin(std::string_view title);
int PrinterWrite(std::string_view text);
int PrinterEnd(bool send);
// The queue or a named file or device; the name; lp's reason for the last
// refused job.
bool PrinterIsQueue();
std::string PrinterTarget();
std::string PrinterErrorDetail();

// Text from outside (paths, file contents, the environment) as it may be
// written to the terminal or standard error: control characters, C1 controls
// and bytes that are not UTF-8 become "?", so a file name cannot retitle or
// clear the terminal.
std::string TerminalSafeText(std::string_view text);

// Ends the program after a fatal error: terminal restored, message on stderr,
// exit status 1. Under the virtual backend it throws FatalError.
[[noreturn]] void Fatal(const std::string& message);

}  // namespace tui::screen
