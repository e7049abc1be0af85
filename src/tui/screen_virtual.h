// Control of the virtual screen backend, for tests: script keys, mouse actions
// and pauses; set the date; read the screen and the logs of bells, tones,
// printer output and shell runs.
//
// Time only moves when the program waits or sleeps. When the script is used up
// and the program keeps waiting (more than IdleLimitMs of virtual time with
// nothing left to give), WaitInput throws screen::ScriptExhausted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen.h"
#include "tui_keys.h"

namespace tui::virt {

// Clears the screen, the script, the logs and the clock; date 06-15-2024 10:30:00.
void Reset();
// Reset, and the whole toolkit's module state as at a fresh start: the window
// tables and manager, the events and the mouse, the menus, the forms (and the
// records they were bound to). Every test starts with this.
void ResetToolkit();

void SetDate(int month, int day, int year);
void SetTime(int hour, int minute, int second);
void SetMousePresent(bool present);
void SetAdapterClass(int adapter);
void SetIdleLimitMs(long ms);
// Result of every printer call from now on (0 ok, 1 fault, 2 paper, 3 other;
// 0 gives the calls back to the faults below).
void SetPrinterStatus(int status);
// Printer faults: after `after` more calls of that kind have gone through, the
// next `times` of them (-1: all) answer `result` (1 fault, 2 paper, 3 other).
enum class PrinterCall { Begin, Write, End };
void FailPrinter(PrinterCall call, int result, int times = 1, int after = 0);
// Where printouts go (by default a device with no name, so no "went to"
// message) and the queue's reason for a refused job.
void SetPrinterDestination(bool queue, std::string_view target);
void SetPrinterErrorDetail(std::string_view detail);

// ---- script ----
void Key(std::uint8_t ch, std::uint8_t shift = 0);       // a character key
void ExtKey(std::uint8_t scan, std::uint8_t shift = 0);  // an extended key (0, scan)
void Text(std::string_view cp437);                       // one key per byte
void Paste(std::string_view utf8);  // a bracketed paste of that text, as a terminal sends it
void Typed(std::string_view utf8);  // that text typed, as a terminal sends it
void Wheel(bool up);                // one notch of the mouse wheel
void Alt(char letter);  // Alt+letter/digit as the terminal reports it: (0, Alt scan), Alt held
void AltTap();          // a lone Alt press and release
void Mouse(screen::MouseAction action, screen::MouseButton button, int row, int col);
void Click(int row, int col,
           screen::MouseButton button = screen::MouseButton::Left);  // press + release
void Wait(int ms);      // let this much virtual time pass before the next scripted input
std::size_t Pending();  // script items not yet consumed

// The key names for scripts are the toolkit's own: virt::PGDN is
// tui::scan::PGDN, virt::ESC is tui::key::ESC.
using namespace tui::scan;
using namespace tui::key;

// ---- inspection ----
// Row (1-based) of the screen as UTF-8, or a rectangle of it as lines.
std::string RowText(int row);
std::string RowText(int row, int col, int width);
std::vector<std::string> Rect(int row, int col, int rows, int cols);
std::string ScreenDump();  // all 25 rows, newline-separated
std::uint8_t CharAt(int row, int col);
std::uint8_t AttrAt(int row, int col);
long NowMs();

int Bells();
struct ToneLog {
  int hz, ms;
};
const std::vector<ToneLog>& Tones();
// The text of the printer jobs sent, in order, as the program wrote it.
const std::string& PrinterOutput();
// Every printer call: "begin", "write", "send", "drop", with " failed N" when
// it answered N.
const std::vector<std::string>& PrinterLog();
bool PrinterJobOpen();
const std::vector<std::string>& PrinterTitles();  // the title of each job begun
const std::vector<std::string>& ShellRuns();      // banners of the shells run
int Flushes();

}  // namespace tui::virt
