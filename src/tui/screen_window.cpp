// The desktop window: start, drawing of the cells that changed, waiting
// (see screen_window.h).
#include "screen_window.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen_font.h"
#include "screen_window_internal.h"

namespace tui::screen::window {
namespace {

Window w;

const sdl::Api& Sdl() { return sdl::Fn(); }

// The largest whole multiple of the screen that fits the window, centred on
// black, drawn again in full (after a resize the window has a new surface).
void Repaint() {
  w.surface = Sdl().SDL_GetWindowSurface(w.window);
  if (!w.surface || w.surface->format->BytesPerPixel != 4) {
    Fatal(std::string("Creelbox cannot draw in its window: ") + Sdl().SDL_GetError());
  }
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = raster::Rgb(i);
    w.palette[i] = Sdl().SDL_MapRGB(w.surface->format, std::uint8_t(rgb >> 16),
                                    std::uint8_t(rgb >> 8), std::uint8_t(rgb));
  }
  w.scale = std::max(1, std::min(w.surface->w / WIDTH, w.surface->h / HEIGHT));
  w.target = SDL_Rect{(w.surface->w - WIDTH * w.scale) / 2, (w.surface->h - HEIGHT * w.scale) / 2,
                      WIDTH * w.scale, HEIGHT * w.scale};
  Sdl().SDL_FillRect(w.surface, nullptr, w.palette[0]);
  w.shownValid = false;
  w.repaintDue = false;
}

// The multiple a new window starts at: the largest that leaves a tenth of the
// desktop free (2, 1280 x 800, on a 1920 x 1080 screen).
int StartScale() {
  SDL_Rect bounds{0, 0, WIDTH, HEIGHT};
  if (Sdl().SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  return std::max(1, std::min(bounds.w * 9 / 10 / WIDTH, bounds.h * 9 / 10 / HEIGHT));
}

void SetIcon() {
  std::vector<std::uint32_t> icon = raster::IconPixels(font::GLYPHS);
  constexpr int IW = raster::ICON_COLS * raster::GLYPH_W, IH = raster::ICON_ROWS * raster::GLYPH_H;
  SDL_Surface* s = Sdl().SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), IW, IH, 32, IW * 4,
                                                            SDL_PIXELFORMAT_RGB888);
  if (!s) return;
  Sdl().SDL_SetWindowIcon(w.window, s);
  Sdl().SDL_FreeSurface(s);
}

bool BlinkOff() { return (NowMs() / BLINK_MS) % 2 == 1; }

raster::CellLook LookAt(int index, bool blinkOff) {
  raster::CellLook look = raster::LookOf(Cells()[index], blinkOff);
  const int row = index / COLS + 1, col = index % COLS + 1;
  if (CursorShown() && !blinkOff && row == CursorRow() && col == CursorCol()) {
    look.cursorFrom = CursorBlock() ? 0 : raster::GLYPH_H - 2;
    look.cursorTo = raster::GLYPH_H;
  }
  return look;
}

bool SameLook(const raster::CellLook& a, const raster::CellLook& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.cursorFrom == b.cursorFrom &&
         a.cursorTo == b.cursorTo;
}

void Trace(long bytes) {
  if (w.traceFd < 0) return;
  const std::string line = std::to_string(NowMs()) + " " + std::to_string(bytes) + "\n";
  if (write(w.traceFd, line.data(), line.size()) < 0) w.traceFd = -1;
}

// One cell at its place in the window, each glyph pixel a square of the
// scale's size. Parts outside a window smaller than the screen are left out.
void DrawCell(int index, const raster::CellLook& look) {
  const int s = w.scale;
  const int x0 = w.target.x + index % COLS * raster::GLYPH_W * s;
  const int y0 = w.target.y + index / COLS * raster::GLYPH_H * s;
  const std::uint32_t fg = w.palette[look.fg], bg = w.palette[look.bg];
  auto* base = static_cast<std::uint8_t*>(w.surface->pixels);
  for (int r = 0; r < raster::GLYPH_H * s; ++r) {
    const int y = y0 + r;
    if (y < 0 || y >= w.surface->h) continue;
    const int gr = r / s;
    std::uint8_t bits = font::GLYPHS[look.ch][gr];
    if (gr >= look.cursorFrom && gr < look.cursorTo) bits = 0xFF;
    auto* line = reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * w.surface->pitch);
    for (int c = 0; c < raster::GLYPH_W * s; ++c) {
      const int x = x0 + c;
      if (x >= 0 && x < w.surface->w) line[x] = (bits & (0x80 >> (c / s))) ? fg : bg;
    }
  }
}

// Draws the cells whose look changed and shows the rectangles of the rows
// they are on; the pixels shown (0: nothing changed).
long DrawChanges() {
  const bool blinkOff = BlinkOff();
  SDL_Rect rows[ROWS];
  int count = 0;
  long shownPixels = 0;
  for (int r = 0; r < ROWS; ++r) {
    int left = COLS, right = -1;
    for (int c = 0; c < COLS; ++c) {
      const int i = r * COLS + c;
      const raster::CellLook look = LookAt(i, blinkOff);
      if (w.shownValid && SameLook(look, w.shown[std::size_t(i)])) continue;
      w.shown[std::size_t(i)] = look;
      DrawCell(i, look);
      left = std::min(left, c);
      right = std::max(right, c);
    }
    if (right < 0) continue;
    const int cw = raster::GLYPH_W * w.scale, ch = raster::GLYPH_H * w.scale;
    rows[count] =
        SDL_Rect{w.target.x + left * cw, w.target.y + r * ch, (right - left + 1) * cw, ch};
    shownPixels += long(rows[count].w) * rows[count].h;
    ++count;
  }
  const bool whole = !w.shownValid;
  w.shownValid = true;
  if (whole) {
    Sdl().SDL_UpdateWindowSurface(w.window);
    return long(w.surface->w) * w.surface->h;
  }
  if (count > 0) Sdl().SDL_UpdateWindowSurfaceRects(w.window, rows, count);
  return shownPixels;
}

// Whether something on the screen changes with time alone: a blinking cell
// or the cursor.
bool Blinking() {
  if (CursorShown()) return true;
  for (int i = 0; i < ROWS * COLS; ++i)
    if (CellAttr(Cells()[i]) & 0x80) return true;
  return false;
}

int MsToBlink() { return int(BLINK_MS - NowMs() % BLINK_MS); }

}  // namespace

Window& W() { return w; }

bool Open(std::string& problem) {
  if (w.open) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) {
    problem = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!sdl::Load(problem)) return false;
  // SIGTERM and Ctrl-C from outside end the program as they do in a
  // terminal; only the close box asks.
  Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The cells are drawn into the window's own pixels and only the rows that
  // changed are sent to the display; a GPU texture in between (without a GPU,
  // a software one) would cost a whole frame for every key.
  Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (Sdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    problem = std::string("the display cannot be opened (") + Sdl().SDL_GetError() + ")";
    return false;
  }
  // Where the display named cannot be reached SDL falls back on drivers that
  // draw nowhere (offscreen): that is no window either.
  const char* driver = Sdl().SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "x11" && name != "wayland") {
    Sdl().SDL_Quit();
    problem = std::string("the display ") + (x && *x ? x : wayland) + " cannot be opened";
    return false;
  }
  w.open = true;
  return true;
}

bool On() { return w.open; }

void Init() {
  if (w.started) return;
  const int scale = StartScale();
  w.window = Sdl().SDL_CreateWindow("Creelbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    WIDTH * scale, HEIGHT * scale, SDL_WINDOW_RESIZABLE);
  if (!w.window) {
    std::fprintf(stderr, "Creelbox cannot open its window: %s\n", Sdl().SDL_GetError());
    std::exit(1);
  }
  Sdl().SDL_SetWindowMinimumSize(w.window, WIDTH, HEIGHT);
  SetIcon();
  Sdl().SDL_StartTextInput();
  if (const char* t = std::getenv("CREELBOX_TRACE_BYTES"); t && *t)
    w.traceFd = open(t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  w.started = true;
  std::atexit(Shutdown);
}

void Shutdown() {
  if (!w.started) return;
  w.started = false;
  CloseAudio();
  // The window goes with the program's connection to the display. Destroying
  // it first let the input method still send to it now and then, and Xlib
  // ends a program on that error with status 1, after a clean quit.
  Sdl().SDL_StopTextInput();
}

void Flush() {
  if (!w.started) return;
  if (w.repaintDue) Repaint();
  const long pixels = DrawChanges();
  if (pixels > 0) Trace(pixels * 4);
}

bool KeyWaiting() {
  if (!w.started) return false;
  PumpEvents();
  return !w.keys.empty();
}

bool ReadKey(Key& key) {
  if (!KeyWaiting()) return false;
  key = w.keys.front();
  w.keys.pop_front();
  return true;
}

std::uint8_t ShiftState() {
  std::uint8_t shift = w.shift;
  if (!w.keys.empty()) shift |= w.keys.front().shift;
  return shift;
}

bool WaitInput(int ms) {
  if (!w.started) return false;
  const long deadline = NowMs() + std::max(ms, 0);
  w.mouseArrived = false;
  for (;;) {
    Flush();
    // Alt going down or up is input too: the caller looks at the shift state.
    if (PumpEvents()) return true;
    if (!w.keys.empty() || w.mouseArrived) return true;
    long left = deadline - NowMs();
    if (left <= 0) return false;
    if (Blinking()) left = std::min<long>(left, MsToBlink());
    if (WaitEvent(int(left))) return true;
  }
}

void Sleep(int ms) {
  const long deadline = NowMs() + std::max(ms, 0);
  for (;;) {
    Flush();
    const long left = deadline - NowMs();
    if (left <= 0) return;
    // Events are taken meanwhile (the window is redrawn when uncovered); keys
    // stay queued for after the pause.
    WaitEvent(int(Blinking() ? std::min<long>(left, MsToBlink()) : left));
  }
}

int RunShell(std::string_view) {
  // No terminal of our own: the shell runs in a terminal window of the
  // desktop, and the program waits for it as it waits for the shell.
  Flush();
  pid_t pid = fork();
  if (pid == 0) {
    execlp("x-terminal-emulator", "x-terminal-emulator", (char*)nullptr);
    execlp("xterm", "xterm", (char*)nullptr);
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.repaintDue = true;
  Flush();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tui::screen::window
