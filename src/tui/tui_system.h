// Toolkit operations, system group (included by tui.h): what commands need of
// the machine, through the screen layer, so that nothing above the toolkit
// touches the terminal, the clock, the printer or a child process itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// A key as the keyboard gave it: ch 1..255 for a character key, or ch 0 and a
// scan code (names in tui_keys.h) for an extended key; the shift state of it.
struct KeyPress {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::uint8_t shift = 0;
  bool Extended() const { return ch == 0; }
};

// Shift-state bits of KeyPress::shift and LastShiftState().
constexpr std::uint8_t SHIFT_RIGHT = 0x01;
constexpr std::uint8_t SHIFT_LEFT = 0x02;
constexpr std::uint8_t SHIFT_CTRL = 0x04;
constexpr std::uint8_t SHIFT_ALT = 0x08;

// Takes over the terminal (raw mode, the alternate screen, mouse reports)
// before anything draws; ends the program with a message when there is no
// usable terminal. StopScreen gives it back (also done on every way out).
void StartScreen();
void StopScreen();
// The program's own desktop window instead of the terminal: chosen before
// StartScreen. False, with the reason, where there is no display or no SDL.
bool StartInWindow(std::string& problem);

// True when a key is waiting; never blocks.
bool KeyWaiting();
// Shows the screen and waits up to `ms` milliseconds (ms < 0: for good) for a
// key, without spinning. Returns false when the time ran out first (a key that
// comes only as the time runs out stays waiting). Mouse reports are passed to
// the mouse layer meanwhile, not returned.
bool WaitForKey(int ms, KeyPress& key);

// Clock ticks (18.2 a second) and milliseconds since start.
long Ticks();
long MilliSeconds();
// The local time of day and date.
struct LocalTime {
  int hour, minute, second;
  int day, month, year;
};
LocalTime Now();

// The hardware cursor's position, and moving it without changing its shape.
int CursorRow();
int CursorCol();
void SetCursorPosition(int row, int col);
void ShowCursor(bool shown);

// Printer jobs: every printout goes to the print queue (or the file or device
// CREELBOX_PRINTER names) as one job. PrintJobBegin starts it, PrintJobWrite
// adds text (code page 437 bytes, lines ended by CR LF as the printer wants
// them), PrintJobEnd(true) sends it and PrintJobEnd(false) drops it, leaving
// nothing of it queued. The queue is given the text as UTF-8; a named file or
// device gets the bytes. Results are below; a call that failed leaves the job
// as it was, so the same call can be tried again.
constexpr int PRINTER_OK = 0;
constexpr int PRINTER_FAULT = 1;     // no device, or the queue refused the job
constexpr int PRINTER_PAPER = 2;     // out of paper: a full disk
constexpr int PRINTER_OTHER = 3;     // anything else
constexpr int PRINTER_NO_QUEUE = 4;  // no print queue on this system, no file named
// `title` names the job in the print queue ("Creelbox: all trips of BASS.DBF").
int PrintJobBegin(std::string_view title = {});
int PrintJobWrite(std::string_view text);
int PrintJobEnd(bool send);
// A whole printout as one job; a job that fails is dropped.
int PrintJob(std::string_view text);
// Where printouts go: the print queue (which ends each page itself), or the
// file or device CREELBOX_PRINTER names (PrinterTarget: its name, "" for the
// queue). The queue's own reason for the last refused job (the first line lp
// wrote), or "". Both as code page 437 text for the screen.
bool PrinterIsQueue();
std::string PrinterTarget();
std::string PrinterErrorDetail();

// Runs the user's interactive shell with the terminal restored, the banner
// shown first; returns its exit status. The screen is shown again afterwards.
int RunShell(std::string_view banner);

// Ends the program at once: terminal restored, message on standard error,
// exit status 1 (a fatal error under the test backend is an exception).
[[noreturn]] void FatalExit(const std::string& message);

}  // namespace tui
