// The system group of the toolkit: thin calls into the screen layer.
#include "screen.h"
#include "tui.h"

namespace tui {

// Passes calls on and keeps no state of its own; only WaitForKey, which loops until a key or a
// deadline, and PrintJob, which chains begin, write and end, add steps.
void StartScreen() { screen::Init(); }
bool StartInWindow(std::string& problem) { return screen::SelectWindow(problem); }
void StopScreen() { screen::Shutdown(); }

bool KeyWaiting() { return screen::KeyWaiting(); }

bool WaitForKey(int ms, KeyPress& key) {
  // A negative ms waits without limit and leaves until unused. Otherwise the deadline is fixed
  // once: at 5000 with ms 200 it is 5200, however often the loop wakes without a key.
  long until = ms < 0 ? 0 : screen::NowMs() + ms;
  auto timeUp = [&] { return ms >= 0 && until - screen::NowMs() <= 0; };
  for (;;) {
    screen::Key k;
    // Reading comes before the time check, so ms 0 still returns a key that is ready.
    if (screen::ReadKey(k)) {
      key = KeyPress{k.ch, k.scan, k.shift};
      return true;
    }
    if (timeUp()) return false;
    screen::WaitInput(ms < 0 ? 1000 : int(until - screen::NowMs()));
    if (timeUp()) return false;
  }
}

long Ticks() { return screen::Ticks(); }
long MilliSeconds() { return screen::NowMs(); }

LocalTime Now() {
  screen::LocalTime t = screen::Now();
  return LocalTime{t.hour, t.minute, t.second, t.day, t.month, t.year};
}

int CursorRow() { return screen::CursorRow(); }
int CursorCol() { return screen::CursorCol(); }
void SetCursorPosition(int row, int col) { screen::SetCursor(row, col); }
void ShowCursor(bool shown) { screen::ShowCursor(shown); }

int PrintJobBegin(std::string_view title) { return screen::PrinterBegin(title); }
int PrintJobWrite(std::string_view text) { return screen::PrinterWrite(text); }
int PrintJobEnd(bool send) { return screen::PrinterEnd(send); }
bool PrinterIsQueue() { return screen::PrinterIsQueue(); }
std::string PrinterTarget() { return screen::PrinterTarget(); }
std::string PrinterErrorDetail() { return screen::PrinterErrorDetail(); }

int PrintJob(std::string_view text) {
  int result = screen::PrinterBegin({});
  if (result == PRINTER_OK) result = screen::PrinterWrite(text);
  if (result == PRINTER_OK) result = screen::PrinterEnd(true);
  // Runs on every path, so a failed begin or write also ends with send false; its return value is
  // dropped to keep the first error in result.
  screen::PrinterEnd(false);
  return result;
}
int RunShell(std::string_view banner) { return screen::RunShell(banner); }
void FatalExit(const std::string& message) { screen::Fatal(message); }

}  // namespace tui
