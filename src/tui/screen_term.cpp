// Terminal backend of the screen layer: raw mode and the alternate screen,
// output of the cell copy as differences, input decoding, time, sound, the
// shell and the printer queue.
//
// Terminal modes we set, and undo in reverse on every way out (normal exit,
// Fatal, SIGTERM/SIGHUP/SIGINT/SIGQUIT, crash signals, the shell, Ctrl-Z from
// outside via SIGTSTP):
//   termios raw (no echo, no signals from keys, no flow control: Ctrl-C,
//   Ctrl-Z, Ctrl-Q and Ctrl-S arrive as keys), alternate screen, autowrap off
//   (writing the last cell must not scroll), cursor hidden unless placed,
//   mouse reporting 1000/1002/1003 with SGR coordinates (1006), bracketed
//   paste (2004, so that pasted line breaks are not Enter), and xterm's
//   metaSendsEscape so that Alt-x arrives as ESC x.
// Ctrl+L repaints the whole screen (after another program wrote over it), as
// does the return from a suspension; the key itself goes no further.
// The Linux console gets neither mouse modes nor the resize request: it has
// no mouse without gpm and cannot resize itself.
#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "cp437.h"
#include "screen.h"
#include "screen_keys.h"
#include "screen_term_info.h"
#include "screen_term_output.h"
#include "screen_term_printer.h"
#include "screen_window.h"
#include "tui_file.h"
#include "tui_keys.h"

namespace tui::screen {
namespace {

constexpr int IN = STDIN_FILENO;
constexpr int OUT = STDOUT_FILENO;

struct Backend {
  bool initialised = false;
  bool active = false;  // raw mode and set-up in force
  termios saved{};
  std::string setup, restore;
  term::OutputOptions options;
  term::TerminalState state;
  bool clearFirst = true;  // the terminal may hold anything: clear before drawing
  std::vector<keys::ExtraSequence> extra;
  std::string pending;  // input bytes not yet decoded
  keys::DecodeState decodeState;
  long lastInputMs = 0;
  std::deque<Key> keys;
  bool mouseArrived = false;
  int rows = ROWS, cols = COLS;
  bool tooSmall = false;
  bool quitAsked = false;  // under the size notice: Ctrl+Q was typed
  bool noticeShown = false;
  bool xtermLike = true;
  bool linuxConsole = false;
  bool consoleShift = false;  // TIOCLINUX shift state readable
  bool consoleSound = false;  // KIOCSOUND works: the console is ours
  bool mouse = false;
  bool mouseSeen = false;  // the terminal has reported a pointer position
  int adapter = 4;
  int escDelayMs = 40;
  long lastBeepMs = -100000;
  long lastToneEndMs = -100000;
  std::chrono::steady_clock::time_point start;  // the monotonic clock at start-up
  int traceFd = -1;
};
Backend tb;

// Copies for the signal handlers, which may only use async-signal-safe calls.
char restoreBytes[512];
std::size_t restoreLength = 0;
termios savedModes{};
volatile sig_atomic_t signalRestore = 0;
int signalPipe[2] = {-1, -1};

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;  // the terminal is gone; the hang-up or end of input ends us
    }
    data += n;
    length -= std::size_t(n);
  }
}

void RestoreFromSignal() {
  if (!signalRestore) return;
  signalRestore = 0;
  WriteAll(OUT, restoreBytes, restoreLength);
  tcsetattr(IN, TCSADRAIN, &savedModes);
}

// Termination and crash signals: restore the terminal, remove the new file a
// replace (a sort, an import) was writing, then die of the same signal with
// its default action so the parent sees the real cause.
void OnFatalSignal(int sig) {
  RestoreFromSignal();
  const char* half = ReplaceInProgress();
  if (half[0] != '\0') unlink(half);
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void Notify(char what) {
  int saved = errno;
  if (signalPipe[1] >= 0) {
    ssize_t n = write(signalPipe[1], &what, 1);
    (void)n;
  }
  errno = saved;
}

void OnWinch(int) { Notify('w'); }

// Ctrl-Z from outside (kill -TSTP): hand the terminal back, stop, and come
// back into raw mode (in the main loop) when continued.
void OnStop(int) {
  // This handler returns into the interrupted code: its calls must not leave
  // errno changed under it.
  const int savedErrno = errno;
  RestoreFromSignal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued.
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  Notify('c');
  errno = savedErrno;
}

// Every signal whose default action ends the program: each of them leaves
// the terminal as it was first.
constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV,
                                 SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,   SIGXCPU,
                                 SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

void InstallHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnFatalSignal;
  for (int sig : FATAL_SIGNALS) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnWinch;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a printer queue that goes away is an error code, not death
  // A file-size limit (ulimit -f) makes a write fail with EFBIG instead of
  // ending the program: the save is rolled back and says why.
  signal(SIGXFSZ, SIG_IGN);
}

long MonotonicMs() {
  using namespace std::chrono;
  return long(duration_cast<milliseconds>(steady_clock::now() - tb.start).count());
}

void Trace(std::size_t bytes) {
  if (tb.traceFd < 0) return;
  std::string line = std::to_string(MonotonicMs()) + " " + std::to_string(bytes) + "\n";
  WriteAll(tb.traceFd, line.data(), line.size());
}

void Send(const std::string& bytes) {
  if (bytes.empty()) return;
  WriteAll(OUT, bytes.data(), bytes.size());
  Trace(bytes.size());
}

// The message goes out before the terminal is set up, on a terminal that may
// not wrap lines sensibly: it is cut at word breaks to the terminal's width.
[[noreturn]] void FailStart(const std::string& message) {
  winsize ws{};
  const int width = ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col : 80;
  for (const std::string& line : term::WrapWords(TerminalSafeText(message), width))
    std::fprintf(stderr, "%s\n", line.c_str());
  std::exit(1);
}

void ReadSize() {
  winsize ws{};
  if (ioctl(OUT, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    tb.rows = ws.ws_row;
    tb.cols = ws.ws_col;
  } else {
    tb.rows = ROWS;
    tb.cols = COLS;
  }
  tb.tooSmall = tb.rows < ROWS || tb.cols < COLS;
  if (!tb.tooSmall) tb.quitAsked = false;
}

void BuildModeStrings(const term::TermInfo& info) {
  std::string& s = tb.setup;
  s = info.enterAltScreen;
  s += "\x1b[?7l";   // autowrap off
  s += "\x1b[?25l";  // cursor hidden until placed
  if (tb.mouse) s += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
  if (tb.xtermLike) s += "\x1b[?1036s\x1b[?1036h";  // save, then metaSendsEscape on
  if (tb.xtermLike) s += "\x1b[?2004h";             // bracketed paste

  std::string& r = tb.restore;
  r.clear();
  if (tb.mouse) r += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
  if (tb.xtermLike) r += "\x1b[?2004l\x1b[?1036r";
  r += "\x1b[0m";
  r += tb.linuxConsole ? "\x1b[?0c" : "\x1b[0 q";  // the terminal's own cursor shape
  r += "\x1b[?7h\x1b[?25h";
  r += info.exitAltScreen;
  if (info.exitAltScreen.empty()) r += "\x1b[H\x1b[2J";  // no alternate screen: leave it clean
  restoreLength = std::min(r.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, r.data(), restoreLength);
}

void EnterTerminal() {
  // A signal handler gives the terminal back from before the first change
  // (giving back what was not yet changed does no harm), so a signal at any
  // moment of the switch leaves it as it was.
  signalRestore = 1;
  termios raw = tb.saved;
  raw.c_iflag &=
      ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(IN, TCSADRAIN, &raw);
  Send(tb.setup);
  tb.active = true;
  tb.state.Invalidate();
  tb.clearFirst = true;
  tb.noticeShown = false;
  tb.decodeState = {};  // a paste cut off by the shell or a stop is over
  ReadSize();
}

void LeaveTerminal() {
  if (!tb.active) return;
  // Until the modes are back a signal handler still gives the terminal back
  // itself: the mode call waits for the output to drain, and a signal may
  // cut that short.
  Send(tb.restore);
  tcsetattr(IN, TCSADRAIN, &tb.saved);
  signalRestore = 0;
  tb.active = false;
}

void AskForSize() {
  if (tb.tooSmall && tb.xtermLike) Send("\x1b[8;25;80t");
}

void HandleSignalBytes() {
  char buf[64];
  for (;;) {
    ssize_t n = read(signalPipe[0], buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'w') {
        ReadSize();
        tb.clearFirst = true;
        tb.noticeShown = false;
      } else if (buf[i] == 'c' && tb.active) {
        tcgetattr(IN, &tb.saved);
        savedModes = tb.saved;
        tb.active = false;
        EnterTerminal();
      }
    }
  }
}

// Bits of the console's shift state (the kernel's KG_* numbers; its header
// clashes with <sys/wait.h>).
constexpr unsigned KG_SHIFT = 0, KG_CTRL = 2, KG_ALT = 3, KG_SHIFTL = 4, KG_SHIFTR = 5,
                   KG_CTRLL = 6, KG_CTRLR = 7;

std::uint8_t ConsoleShift() {
  if (!tb.consoleShift) return 0;
  char arg = 6;  // TIOCLINUX subcode 6: the keyboard's shift state
  if (ioctl(IN, TIOCLINUX, &arg) != 0) return 0;
  unsigned state = static_cast<unsigned char>(arg);
  std::uint8_t bios = 0;
  if (state & (1u << KG_SHIFTR)) bios |= SHIFT_RIGHT;
  if (state & (1u << KG_SHIFTL)) bios |= SHIFT_LEFT;
  if ((state & (1u << KG_SHIFT)) && !(bios & (SHIFT_LEFT | SHIFT_RIGHT))) bios |= SHIFT_LEFT;
  if (state & ((1u << KG_CTRL) | (1u << KG_CTRLL) | (1u << KG_CTRLR))) bios |= SHIFT_CTRL;
  if (state & (1u << KG_ALT)) bios |= SHIFT_ALT;  // AltGr types characters: not Alt
  return bios;
}

void QuitUnderNotice(const std::vector<keys::Input>& inputs) {
  for (const auto& in : inputs) {
    if (in.isMouse || in.refused) continue;
    const bool yes = in.key.ch == 'y' || in.key.ch == 'Y';
    if (tb.quitAsked && yes) {
      Shutdown();
      std::exit(0);
    }
    tb.quitAsked = !tb.quitAsked && in.key.ch == key::Ctrl('q');
    tb.noticeShown = false;  // shown again with or without the question
  }
}

void DecodePending() {
  if (tb.pending.empty()) return;
  bool complete = MonotonicMs() - tb.lastInputMs >= tb.escDelayMs;
  std::vector<keys::Input> inputs;
  std::size_t used = keys::Decode(tb.pending, complete, inputs, &tb.extra, &tb.decodeState);
  tb.pending.erase(0, used);
  // While the size notice hides the screen, keys and clicks are dropped:
  // nothing may happen that the user cannot see. Only the quit key the
  // notice names works, with its question.
  if (tb.tooSmall) {
    QuitUnderNotice(inputs);
    return;
  }
  for (const auto& in : inputs) {
    if (in.refused) {
      Beep();
      continue;
    }
    if (in.isMouse) {
      tb.mouseArrived = true;
      tb.mouseSeen = true;
      DeliverMouse(in.mouse);
      continue;
    }
    Key k = in.key;
    if (k.ch == key::Ctrl('l') && !(k.shift & SHIFT_ALT)) {
      tb.clearFirst = true;  // the next flush clears and sends every cell
      continue;
    }
    // The console sends the same bytes for Left and Ctrl-Left; its shift
    // state tells them apart.
    if (tb.consoleShift && k.ch == 0 && (ConsoleShift() & SHIFT_CTRL)) k = keys::WithCtrl(k);
    tb.keys.push_back(k);
  }
}

// Reads whatever input and signal notes are waiting, blocking up to
// `timeoutMs` for the first of them. Returns false on a timeout.
bool Poll(int timeoutMs, bool readTerminal) {
  pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {IN, POLLIN, 0}};
  int n = poll(fds, readTerminal ? 2 : 1, timeoutMs);
  if (n <= 0) return false;
  if (fds[0].revents & POLLIN) HandleSignalBytes();
  if (readTerminal && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t got = read(IN, buf, sizeof buf);
    if (got > 0) {
      tb.pending.append(buf, std::size_t(got));
      tb.lastInputMs = MonotonicMs();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // End of input: the terminal was closed under us.
      Shutdown();
      std::fprintf(stderr, "Creelbox: the terminal was closed.\n");
      std::exit(1);
    }
  }
  return true;
}

// Non-blocking: takes in what has arrived and decodes it.
void Pump() {
  Poll(0, true);
  DecodePending();
}

void SleepMs(int ms) {
  long deadline = MonotonicMs() + ms;
  for (;;) {
    long left = deadline - MonotonicMs();
    if (left <= 0) return;
    if (Poll(int(left), false)) Flush();  // a resize while sleeping still redraws
  }
}

}  // namespace

bool SelectWindow(std::string& problem) { return window::Open(problem); }

void Init() {
  if (tb.initialised) return;
  if (window::On()) {
    tb.start = std::chrono::steady_clock::now();
    tb.initialised = true;
    tb.mouse = true;
    window::Init();
    return;
  }
  if (!isatty(IN) || !isatty(OUT))
    FailStart(
        "Creelbox needs a terminal: its input and output must be a terminal, not a file or pipe.");
  const char* termName = std::getenv("TERM");
  if (termName == nullptr || *termName == 0 || std::strcmp(termName, "dumb") == 0)
    FailStart("Creelbox needs a terminal that can place the cursor and show colours; TERM is " +
              std::string(termName && *termName ? "\"dumb\"" : "not set") + ".");
  term::TermInfo info = term::LoadTermInfo(termName);
  if (!info.canPlaceCursor)
    FailStart(std::string("Creelbox needs a terminal that can place the cursor; TERM=") + termName +
              " cannot.");
  std::string name = termName;
  tb.linuxConsole = name == "linux" || name.rfind("linux-", 0) == 0;
  tb.xtermLike = !tb.linuxConsole;
  tb.mouse = tb.xtermLike;
  tb.extra = info.keys;

  const char* noColour = std::getenv("NO_COLOR");
  tb.options.colour =
      term::ChooseColourMode(noColour != nullptr && *noColour != 0, info.known ? info.colours : 8,
                             tb.linuxConsole, std::getenv("COLORTERM"));
  bool mono = tb.options.colour == term::ColourMode::Mono;
  tb.options.linuxCursorShape = tb.linuxConsole;
  tb.adapter = mono ? 5 : 4;

  if (const char* d = std::getenv("ESCDELAY")) {
    int v = std::atoi(d);
    if (v >= 5 && v <= 1000) tb.escDelayMs = v;
  }
  if (const char* t = std::getenv("CREELBOX_TRACE_BYTES"); t && *t)
    tb.traceFd = open(t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

  if (tb.linuxConsole) {
    char arg = 6;
    tb.consoleShift = ioctl(IN, TIOCLINUX, &arg) == 0;
    tb.consoleSound = ioctl(OUT, KIOCSOUND, 0) == 0;
  }

  tb.start = std::chrono::steady_clock::now();
  if (tcgetattr(IN, &tb.saved) != 0) FailStart("Creelbox cannot read the terminal's modes.");
  savedModes = tb.saved;
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    FailStart("Creelbox cannot start: no pipe could be created.");
  BuildModeStrings(info);
  InstallHandlers();
  tb.initialised = true;
  EnterTerminal();
  std::atexit(Shutdown);
  AskForSize();
}

void Shutdown() {
  if (!tb.initialised) return;
  if (window::On()) return window::Shutdown();
  LeaveTerminal();
}

int AdapterClass() { return tb.adapter; }
bool MousePresent() { return tb.mouse; }

void Flush() {
  if (window::On()) return window::Flush();
  if (!tb.active) return;
  std::string out;
  if (tb.clearFirst) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    // Outside the screen the window would keep the terminal's own background.
    if (!tb.tooSmall) out += term::PaintMargin(tb.cols, tb.rows, tb.options.colour);
    tb.state.Invalidate();
    tb.clearFirst = false;
  }
  if (tb.tooSmall) {
    if (!tb.noticeShown) {
      out += term::SizeNotice(tb.cols, tb.rows, tb.quitAsked);
      tb.noticeShown = true;
    }
    tb.state.Invalidate();
    tb.clearFirst = false;
    Send(out);
    return;
  }
  term::Frame frame;
  frame.cells = Cells();
  // Until the terminal reports the pointer, nobody knows where it is: no
  // attribute cursor is drawn at a made-up place.
  frame.pointerShown = PointerShown() && tb.mouseSeen;
  frame.pointerRow = PointerRow();
  frame.pointerCol = PointerCol();
  frame.cursorShown = CursorShown();
  frame.cursorRow = CursorRow();
  frame.cursorCol = CursorCol();
  frame.cursorBlock = CursorBlock();
  term::EncodeFrame(frame, tb.state, tb.options, out);
  Send(out);
}

bool KeyWaiting() {
  if (!tb.initialised) return false;
  if (window::On()) return window::KeyWaiting();
  Pump();
  return !tb.keys.empty();
}

bool ReadKey(Key& key) {
  if (window::On()) return window::ReadKey(key);
  if (!KeyWaiting()) return false;
  key = tb.keys.front();
  tb.keys.pop_front();
  return true;
}

std::uint8_t ShiftState() {
  if (window::On()) return window::ShiftState();
  std::uint8_t shift = ConsoleShift();
  if (!tb.keys.empty()) shift |= tb.keys.front().shift;
  return shift;
}

bool WaitInput(int ms) {
  if (!tb.initialised) return false;
  if (window::On()) return window::WaitInput(ms);
  Flush();
  long deadline = MonotonicMs() + (ms > 0 ? ms : 0);
  tb.mouseArrived = false;
  for (;;) {
    Pump();
    if (!tb.keys.empty() || tb.mouseArrived) return true;
    long now = MonotonicMs();
    long left = deadline - now;
    if (left <= 0) return false;
    if (!tb.pending.empty()) {
      // An ESC still to be told apart from a sequence: wake when its delay ends.
      long escLeft = tb.lastInputMs + tb.escDelayMs - now;
      left = std::max(0L, std::min(left, escLeft));
    }
    pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {IN, POLLIN, 0}};
    int n = poll(fds, 2, int(left));
    if (n > 0 && (fds[0].revents & POLLIN)) {
      HandleSignalBytes();  // a resize: redraw at once and let the caller look again
      Flush();
      Pump();
      return !tb.keys.empty() || tb.mouseArrived;
    }
  }
}

long Ticks() { return MonotonicMs() * 182 / 10000; }
long NowMs() { return MonotonicMs(); }

LocalTime Now() {
  time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  return {local.tm_hour, local.tm_min,     local.tm_sec,
          local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

int MsToNextSecond() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  return int(1000 - ms);
}

bool ShiftStateNeedsPolling() { return tb.consoleShift; }

void Sleep(int ms) {
  if (window::On()) return window::Sleep(ms);
  Flush();
  if (ms > 0) SleepMs(ms);
}

void Beep() {
  if (window::On()) return window::Beep();
  long now = MonotonicMs();
  if (now - tb.lastBeepMs < 150) return;  // a burst of beeps sounds as one
  tb.lastBeepMs = now;
  if (tb.active) Send("\a");
}

void Tone(int hz, int ms) {
  if (window::On()) return window::Tone(hz, ms);
  Flush();
  if (tb.consoleSound && hz > 0) {
    ioctl(OUT, KIOCSOUND, 1193180 / hz);
    SleepMs(ms);
    ioctl(OUT, KIOCSOUND, 0);
  } else {
    // Without the speaker a sound is one bell: a tone that follows another
    // closely belongs to the same sound (a sweep) and stays silent.
    if (hz > 0 && MonotonicMs() - tb.lastToneEndMs > 300 && tb.active) Send("\a");
    if (ms > 0) SleepMs(ms);
  }
  tb.lastToneEndMs = MonotonicMs();
}

namespace {

// Writes a private start-up file for the shell so that EXIT (as the banner
// says) works like exit. Returns its path, empty when none could be made.
std::string ShellStartFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/creelbox-shell-XXXXXX";
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back(0);
  int fd = mkstemp(buf.data());
  if (fd < 0) return {};
  static const char TEXT[] =
      "if [ -n \"${CREELBOX_SHELL_RC-}\" ] && [ -r \"$CREELBOX_SHELL_RC\" ]; then . "
      "\"$CREELBOX_SHELL_RC\"; fi\n"
      "alias EXIT=exit\n";
  WriteAll(fd, TEXT, sizeof TEXT - 1);
  close(fd);
  return buf.data();
}

void DefaultSignalsForChild() {
  for (int sig : FATAL_SIGNALS) signal(sig, SIG_DFL);
  for (int sig : {SIGWINCH, SIGTSTP, SIGPIPE, SIGTTOU, SIGXFSZ}) signal(sig, SIG_DFL);
}

// In the child: the user's shell with the start file that makes EXIT leave
// it; when that shell cannot be run, /bin/sh with the same start file.
void ExecShell(const std::string& shell, const std::string& startFile) {
  const std::string base = shell.substr(shell.rfind('/') + 1);
  const char* env = std::getenv("ENV");
  const std::string userEnv = env ? env : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (!startFile.empty() && base == "bash") {
    if (!home.empty()) setenv("CREELBOX_SHELL_RC", (home + "/.bashrc").c_str(), 1);
    execl(shell.c_str(), shell.c_str(), "--rcfile", startFile.c_str(), "-i", (char*)nullptr);
  } else if (!startFile.empty() &&
             (base == "sh" || base == "dash" || base == "ksh" || base == "mksh" || base == "ash")) {
    if (env) setenv("CREELBOX_SHELL_RC", env, 1);
    setenv("ENV", startFile.c_str(), 1);
    execl(shell.c_str(), shell.c_str(), "-i", (char*)nullptr);
  } else {
    execl(shell.c_str(), shell.c_str(), "-i", (char*)nullptr);
  }
  if (!startFile.empty()) {
    if (userEnv.empty())
      unsetenv("CREELBOX_SHELL_RC");
    else
      setenv("CREELBOX_SHELL_RC", userEnv.c_str(), 1);
    setenv("ENV", startFile.c_str(), 1);
  }
  execl("/bin/sh", "sh", "-i", (char*)nullptr);
}

}  // namespace

int RunShell(std::string_view banner) {
  if (!tb.initialised) return -1;
  if (window::On()) return window::RunShell(banner);
  Flush();
  LeaveTerminal();
  // The shell starts on a cleared screen in bright white on black, not under
  // whatever the terminal showed before the program.
  std::string text = term::Sgr(0x0F, -1, tb.options.colour) + "\x1b[H\x1b[2J";
  text += banner;
  text += "\r\n";
  WriteAll(OUT, text.data(), text.size());

  const char* envShell = std::getenv("SHELL");
  std::string shell = envShell && *envShell ? envShell : "/bin/sh";
  std::string startFile = ShellStartFile();

  // The shell runs in the foreground; our own keyboard signals stay off meanwhile.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{}, oldStop{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigaction(SIGTSTP, &ignore, &oldStop);

  int status = -1;
  pid_t pid = fork();
  if (pid == 0) {
    DefaultSignalsForChild();
    ExecShell(shell, startFile);
    _exit(127);
  }
  if (pid > 0) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  }
  if (!startFile.empty()) unlink(startFile.c_str());

  // A job-control shell may leave another process group in the foreground.
  struct sigaction oldTtou {};
  sigaction(SIGTTOU, &ignore, &oldTtou);
  if (tcgetpgrp(IN) != getpgrp()) tcsetpgrp(IN, getpgrp());
  sigaction(SIGTTOU, &oldTtou, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldStop, nullptr);

  // The modes kept for the exit stay those from before the program started:
  // what the shell left (stty -echo and exit) is not the user's terminal.
  tb.pending.clear();
  EnterTerminal();
  Flush();
  return status;
}

// The printout being written; at most one at a time. Starting and sending a
// job can take a while (a long printout, lp talking to the scheduler), so the
// screen as it stands (the "Printing" window) is shown first.
static term::PrinterJob printerJob;

int PrinterBegin(std::string_view title) {
  Flush();
  return term::BeginJob(printerJob, std::getenv("CREELBOX_PRINTER"), title,
                        std::getenv("CREELBOX_LP_OPTIONS"));
}
int PrinterWrite(std::string_view text) { return term::WriteJob(printerJob, text); }
int PrinterEnd(bool send) {
  Flush();
  return term::EndJob(printerJob, send);
}
namespace {
// Text from outside (a path, lp's message) as code page 437 for a message box,
// with no control codes left in it.
std::string ScreenText(std::string_view utf8) {
  std::string text = cp437::FromUtf8(utf8);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}
}  // namespace

bool PrinterIsQueue() {
  const char* device = std::getenv("CREELBOX_PRINTER");
  return !device || !*device;
}
std::string PrinterTarget() {
  const char* device = std::getenv("CREELBOX_PRINTER");
  return ScreenText(device ? device : "");
}
std::string PrinterErrorDetail() { return ScreenText(printerJob.error); }

[[noreturn]] void Fatal(const std::string& message) {
  Shutdown();
  std::fprintf(stderr, "%s\n", TerminalSafeText(message).c_str());
  std::exit(1);
}

}  // namespace tui::screen
