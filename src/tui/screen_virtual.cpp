// The virtual backend: an in-memory screen driven by a script, for tests.
#include "screen_virtual.h"

#include <deque>
#include <variant>

#include "cp437.h"
#include "menustate.h"
#include "screen_keys.h"
#include "tui.h"

namespace tui {
namespace {

// Feeds a program from a queue of scripted input under a virtual clock, all held in one shared
// state, so it runs without real waiting. The virt functions fill the queue and the screen
// functions look only at its front, where Pump acts on mouse reports, refused characters, Alt taps
// and waits, and leaves keys for ReadKey to take. The clock moves forward only in Advance, which
// waits, sleeps and tones call. Printer calls that can fail share one answer step, which applies
// scripted faults and logs. Reset replaces the whole state, so settings and script must come after
// it.
struct KeyItem {
  screen::Key key;
};
struct MouseItem {
  screen::MouseReport report;
};
struct WaitItem {
  long ms;
  // Virtual time at which the wait ends; -1 until the item is first seen at the front, so a wait
  // counts from then and not from when it was scripted.
  long deadline = -1;
};
struct AltTapItem {};
struct RefusedItem {};  // a character code page 437 cannot store: the beep
using Item = std::variant<KeyItem, MouseItem, WaitItem, AltTapItem, RefusedItem>;

struct VirtualState {
  std::deque<Item> script;
  long nowMs = 0;
  // Virtual time passed since the last input, counted only while the script is empty.
  long idleMs = 0;
  long idleLimitMs = 60000;
  int month = 6, day = 15, year = 2024;
  int hour = 10, minute = 30, second = 0;
  bool mousePresent = true;
  int adapter = 4;
  int printerStatus = 0;
  struct Fault {
    virt::PrinterCall call;
    int result, times, after;
  };
  std::vector<Fault> printerFaults;
  bool printerJobOpen = false;
  // Text of the open job; it moves to `printer` only when a send succeeds.
  std::string printerJob;
  std::vector<std::string> printerLog;
  std::vector<std::string> printerTitles;
  bool printerQueue = false;
  std::string printerTarget;
  std::string printerDetail;
  int bells = 0;
  int flushes = 0;
  std::uint8_t shift = 0;
  bool altTapPending = false;
  std::vector<virt::ToneLog> tones;
  std::string printer;
  std::vector<std::string> shells;
};
VirtualState vs;

// Moves the script forward as far as it can without blocking: mouse items are
// delivered one per call, finished waits are dropped.
void Pump() {
  if (vs.script.empty()) return;
  Item& front = vs.script.front();
  if (auto* w = std::get_if<WaitItem>(&front)) {
    if (w->deadline < 0) w->deadline = vs.nowMs + w->ms;
    if (vs.nowMs >= w->deadline) vs.script.pop_front();
    return;
  }
  if (auto* m = std::get_if<MouseItem>(&front)) {
    // The report is copied out because pop_front destroys the item that m points into.
    screen::MouseReport r = m->report;
    vs.script.pop_front();
    vs.idleMs = 0;
    screen::DeliverMouse(r);
    return;
  }
  if (std::holds_alternative<RefusedItem>(front)) {
    vs.script.pop_front();
    vs.idleMs = 0;
    screen::Beep();
    return;
  }
  if (std::holds_alternative<AltTapItem>(front)) {
    // Alt reads as held for one poll, then as released.
    if (!vs.altTapPending) {
      vs.altTapPending = true;
      // The item stays at the front with the Alt bit set, so ShiftState sees it until the next
      // pump clears the bit and removes the item.
      vs.shift |= screen::SHIFT_ALT;
    } else {
      vs.altTapPending = false;
      vs.shift &= std::uint8_t(~screen::SHIFT_ALT);
      vs.script.pop_front();
    }
    vs.idleMs = 0;
  }
}

void Advance(long ms) {
  if (ms <= 0) return;
  vs.nowMs += ms;
  if (vs.script.empty()) vs.idleMs += ms;
}

}  // namespace

namespace screen {

bool SelectWindow(std::string& problem) {
  problem = "the virtual screen has no window";
  return false;
}
void Init() {}
void Shutdown() {}
int AdapterClass() { return vs.adapter; }
bool MousePresent() { return vs.mousePresent; }
void Flush() { ++vs.flushes; }

bool KeyWaiting() {
  Pump();
  return !vs.script.empty() && std::holds_alternative<KeyItem>(vs.script.front());
}

bool ReadKey(Key& key) {
  // KeyWaiting pumps one step, so a key behind another item may need a further call before it can
  // be read.
  if (!KeyWaiting()) return false;
  key = std::get<KeyItem>(vs.script.front()).key;
  vs.script.pop_front();
  vs.idleMs = 0;
  return true;
}

std::uint8_t ShiftState() {
  if (!vs.script.empty()) {
    // The shift state of a key shows while it is still waiting, so a program can look at it before
    // reading the key.
    if (auto* k = std::get_if<KeyItem>(&vs.script.front())) return k->key.shift | vs.shift;
  }
  return vs.shift;
}

bool WaitInput(int ms) {
  Flush();
  if (vs.script.empty()) {
    Advance(ms);
    // The limit itself is still allowed: with 60000, the exception comes once the idle time is
    // above 60000.
    if (vs.idleMs > vs.idleLimitMs)
      throw ScriptExhausted("the program waits for input after the script was used up");
    return false;
  }
  if (auto* w = std::get_if<WaitItem>(&vs.script.front())) {
    if (w->deadline < 0) w->deadline = vs.nowMs + w->ms;
    // Time stops at the end of the wait, never beyond it. With a scripted wait of 250, three calls
    // of WaitInput(100) advance 100, 100 and 50.
    long step = std::min<long>(ms, w->deadline - vs.nowMs);
    Advance(step);
    Pump();
    // Pumps once more, so an item right behind a finished wait can be acted on in this same call.
    return KeyWaiting();
  }
  Pump();
  return true;
}

// 18.2 ticks a second in whole numbers; multiplying first keeps the fraction, so 1000 ms gives 18
// and 10000 ms gives 182.
long Ticks() { return vs.nowMs * 182 / 10000; }
long NowMs() { return vs.nowMs; }

LocalTime Now() {
  // The set time is the time at clock zero, not at the moment of setting: 12:00:00 set when nowMs
  // is 5000 reads as 12:00:05.
  long secs = vs.hour * 3600L + vs.minute * 60L + vs.second + vs.nowMs / 1000;
  // Wraps at midnight without touching the date: two seconds after 23:59:59 it is 00:00:01 of the
  // same day.
  secs %= 86400;
  return {int(secs / 3600), int(secs / 60 % 60), int(secs % 60), vs.day, vs.month, vs.year};
}

// Ranges from 1 to 1000; exactly on a second it gives the full 1000, never 0.
int MsToNextSecond() { return int(1000 - vs.nowMs % 1000); }
bool ShiftStateNeedsPolling() { return false; }

void Sleep(int ms) {
  Flush();
  Advance(ms);
  Pump();
}

void Beep() { ++vs.bells; }
void Tone(int hz, int ms) {
  vs.tones.push_back({hz, ms});
  Advance(ms);
}

int RunShell(std::string_view banner) {
  vs.shells.emplace_back(banner);
  return 0;
}

namespace {

// The answer of a printer call as the faults script it, logged.
int PrinterAnswer(virt::PrinterCall call, const char* name) {
  int result = vs.printerStatus;
  for (auto& f : vs.printerFaults) {
    if (f.call != call || f.times == 0) continue;
    if (f.after > 0) {
      --f.after;
      // A fault still counting down does not end the search, so a later fault of the same kind may
      // answer this call.
      continue;
    }
    if (result == 0) result = f.result;
    // A negative count is left alone and so never runs out.
    if (f.times > 0) --f.times;
    break;
  }
  // Writing or sending without an open job answers 3 even when no fault is scripted.
  if (result == 0 && call != virt::PrinterCall::Begin && !vs.printerJobOpen) result = 3;
  vs.printerLog.push_back(result ? std::string(name) + " failed " + std::to_string(result)
                                 : std::string(name));
  return result;
}

}  // namespace

int PrinterBegin(std::string_view title) {
  if (int result = PrinterAnswer(virt::PrinterCall::Begin, "begin")) return result;
  vs.printerTitles.emplace_back(title);
  vs.printerJobOpen = true;
  vs.printerJob.clear();
  return 0;
}

int PrinterWrite(std::string_view text) {
  if (int result = PrinterAnswer(virt::PrinterCall::Write, "write")) return result;
  vs.printerJob += text;
  return 0;
}

int PrinterEnd(bool send) {
  if (!vs.printerJobOpen) return 0;
  // Dropping asks neither the status nor the faults, so it cannot fail.
  if (!send) {
    vs.printerLog.push_back("drop");
    vs.printerJobOpen = false;
    vs.printerJob.clear();
    return 0;
  }
  // A failed send returns before anything is cleared, so the job stays open with its text and can
  // be sent again.
  if (int result = PrinterAnswer(virt::PrinterCall::End, "send")) return result;
  vs.printer += vs.printerJob;
  vs.printerJobOpen = false;
  vs.printerJob.clear();
  return 0;
}

bool PrinterIsQueue() { return vs.printerQueue; }
std::string PrinterTarget() { return vs.printerTarget; }
std::string PrinterErrorDetail() { return vs.printerDetail; }

[[noreturn]] void Fatal(const std::string& message) { throw FatalError(message); }

}  // namespace screen

namespace virt {

void ResetToolkit() {
  Reset();
  InitWindowTables();
  InitWindowManager();
  detail::ResetMenuState();
  InitForms();
}

void Reset() {
  vs = VirtualState{};
  for (int i = 0; i < screen::ROWS * screen::COLS; ++i)
    screen::Cells()[i] = screen::MakeCell(' ', 0x07);
  // The cursor and insert toggle are not part of vs, so they need resetting on their own.
  screen::SetCursor(1, 1);
  screen::ShowCursor(false);
  screen::SetCursorBlock(false);
  screen::SetInsertToggle(false);
}

void SetDate(int month, int day, int year) {
  vs.month = month;
  vs.day = day;
  vs.year = year;
}
void SetTime(int hour, int minute, int second) {
  vs.hour = hour;
  vs.minute = minute;
  vs.second = second;
}
void SetMousePresent(bool present) { vs.mousePresent = present; }
void SetAdapterClass(int adapter) { vs.adapter = adapter; }
void SetIdleLimitMs(long ms) { vs.idleLimitMs = ms; }
void SetPrinterStatus(int status) { vs.printerStatus = status; }
void FailPrinter(PrinterCall call, int result, int times, int after) {
  vs.printerFaults.push_back({call, result, times, after});
}
void SetPrinterDestination(bool queue, std::string_view target) {
  vs.printerQueue = queue;
  vs.printerTarget = target;
}
void SetPrinterErrorDetail(std::string_view detail) { vs.printerDetail = detail; }

void Key(std::uint8_t ch, std::uint8_t shift) { vs.script.push_back(KeyItem{{ch, 0, shift}}); }
void ExtKey(std::uint8_t scan, std::uint8_t shift) {
  vs.script.push_back(KeyItem{{0, scan, shift}});
}
void Text(std::string_view text) {
  for (unsigned char c : text) Key(c);
}
void Paste(std::string_view utf8) {
  // What a terminal sends for a paste, decoded as the terminal backend does.
  keys::DecodeState state;
  std::vector<keys::Input> inputs;
  // The bracketed paste markers are added here, so callers pass the bare text.
  keys::Decode("\x1b[200~" + std::string(utf8) + "\x1b[201~", true, inputs, nullptr, &state);
  for (const keys::Input& in : inputs)
    vs.script.push_back(in.refused ? Item(RefusedItem{}) : Item(KeyItem{in.key}));
}

void Typed(std::string_view utf8) {
  // What a terminal sends for typed characters, decoded as the terminal
  // backend does.
  std::vector<keys::Input> inputs;
  keys::Decode(utf8, true, inputs);
  for (const keys::Input& in : inputs)
    if (!in.isMouse) vs.script.push_back(in.refused ? Item(RefusedItem{}) : Item(KeyItem{in.key}));
}
// A notch is scripted as an extended key, so it arrives through ReadKey and not as a mouse report.
void Wheel(bool up) { ExtKey(up ? WHEEL_UP : WHEEL_DOWN); }

void Alt(char letter) {
  // A character without an Alt scan code adds nothing to the script.
  if (std::uint8_t scan = keys::AltScan(letter)) ExtKey(scan, screen::SHIFT_ALT);
}

void AltTap() { vs.script.push_back(AltTapItem{}); }

void Mouse(screen::MouseAction action, screen::MouseButton button, int row, int col) {
  vs.script.push_back(MouseItem{{action, button, row, col}});
}

void Click(int row, int col, screen::MouseButton button) {
  Mouse(screen::MouseAction::Press, button, row, col);
  Mouse(screen::MouseAction::Release, button, row, col);
}

void Wait(int ms) { vs.script.push_back(WaitItem{ms}); }
// Counts an Alt tap until its release, and a wait until a pump removes it.
std::size_t Pending() { return vs.script.size(); }

std::string RowText(int row, int col, int width) {
  std::string out;
  // Cut off at the right edge: from column COLS - 2, a width of 10 gives three characters. The
  // result is UTF-8, so its byte length can exceed the width.
  for (int c = col; c < col + width && c <= screen::COLS; ++c)
    cp437::AppendUtf8(out, cp437::ToUnicode(screen::CellChar(screen::At(row, c))));
  return out;
}
std::string RowText(int row) { return RowText(row, 1, screen::COLS); }

std::vector<std::string> Rect(int row, int col, int rows, int cols) {
  std::vector<std::string> lines;
  for (int r = row; r < row + rows && r <= screen::ROWS; ++r)
    lines.push_back(RowText(r, col, cols));
  return lines;
}

std::string ScreenDump() {
  std::string out;
  for (int r = 1; r <= screen::ROWS; ++r) out += RowText(r) + "\n";
  return out;
}

std::uint8_t CharAt(int row, int col) { return screen::CellChar(screen::At(row, col)); }
std::uint8_t AttrAt(int row, int col) { return screen::CellAttr(screen::At(row, col)); }
long NowMs() { return vs.nowMs; }
int Bells() { return vs.bells; }
// This and the other logs are references to live state: a kept one shows later entries and is
// emptied by Reset.
const std::vector<ToneLog>& Tones() { return vs.tones; }
const std::string& PrinterOutput() { return vs.printer; }
const std::vector<std::string>& PrinterLog() { return vs.printerLog; }
bool PrinterJobOpen() { return vs.printerJobOpen; }
const std::vector<std::string>& PrinterTitles() { return vs.printerTitles; }
const std::vector<std::string>& ShellRuns() { return vs.shells; }
int Flushes() { return vs.flushes; }

}  // namespace virt
}  // namespace tui
