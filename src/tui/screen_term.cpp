// Terminal backend (placeholder until the real one lands).
#include <cstdio>
#include <cstdlib>

#include "screen.h"

namespace tui::screen {
void Init() {}
void Shutdown() {}
int AdapterClass() { return 4; }
bool MousePresent() { return false; }
void Flush() {}
bool KeyWaiting() { return false; }
bool ReadKey(Key&) { return false; }
std::uint8_t ShiftState() { return 0; }
bool WaitInput(int) { return false; }
long Ticks() { return 0; }
long NowMs() { return 0; }
LocalTime Now() { return {0, 0, 0, 1, 1, 2000}; }
void Sleep(int) {}
void Beep() {}
void Tone(int, int) {}
int RunShell(std::string_view) { return 0; }
int PrinterWrite(std::string_view) { return 3; }
[[noreturn]] void Fatal(const std::string& message) {
  Shutdown();
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}
}  // namespace tui::screen
