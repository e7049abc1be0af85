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

// The largest whole multiple of the screen that fits the window, centred; a
// window smaller than the screen itself gets the screen shrunk to fit.
void PlaceScreen() {
  int ow = WIDTH, oh = HEIGHT;
  Sdl().SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
  int scale = std::min(ow / WIDTH, oh / HEIGHT);
  int tw = WIDTH * scale, th = HEIGHT * scale;
  if (scale < 1) {
    tw = std::min(ow, oh * WIDTH / HEIGHT);
    th = tw * HEIGHT / WIDTH;
  }
  w.target = SDL_Rect{(ow - tw) / 2, (oh - th) / 2, tw, th};
  w.presentDue = true;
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

// Draws the cells whose look changed into the picture and sends the
// rectangle around them to the texture; the bytes sent (0: none changed).
long DrawChanges() {
  const bool blinkOff = BlinkOff();
  int top = ROWS, bottom = -1, left = COLS, right = -1;
  for (int i = 0; i < ROWS * COLS; ++i) {
    const raster::CellLook look = LookAt(i, blinkOff);
    if (w.shownValid && SameLook(look, w.shown[std::size_t(i)])) continue;
    w.shown[std::size_t(i)] = look;
    const int r = i / COLS, c = i % COLS;
    raster::DrawCell(font::GLYPHS, look, w.pixels.data(), WIDTH, c * raster::GLYPH_W,
                     r * raster::GLYPH_H);
    top = std::min(top, r);
    bottom = std::max(bottom, r);
    left = std::min(left, c);
    right = std::max(right, c);
  }
  w.shownValid = true;
  if (bottom < 0) return 0;
  const SDL_Rect rect{left * raster::GLYPH_W, top * raster::GLYPH_H,
                      (right - left + 1) * raster::GLYPH_W, (bottom - top + 1) * raster::GLYPH_H};
  const std::uint32_t* from = w.pixels.data() + std::size_t(rect.y) * WIDTH + std::size_t(rect.x);
  Sdl().SDL_UpdateTexture(w.texture, &rect, from, WIDTH * 4);
  return long(rect.w) * rect.h * 4;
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
  Sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels when scaled
  if (Sdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    problem = std::string("the display cannot be opened (") + Sdl().SDL_GetError() + ")";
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
                                    WIDTH * scale, HEIGHT * scale,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w.window) w.renderer = Sdl().SDL_CreateRenderer(w.window, -1, 0);
  if (w.renderer)
    w.texture = Sdl().SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
  if (!w.texture) {
    std::fprintf(stderr, "Creelbox cannot open its window: %s\n", Sdl().SDL_GetError());
    std::exit(1);
  }
  Sdl().SDL_SetWindowMinimumSize(w.window, WIDTH / 2, HEIGHT / 2);
  SetIcon();
  Sdl().SDL_StartTextInput();
  OpenAudio();
  if (const char* t = std::getenv("CREELBOX_TRACE_BYTES"); t && *t)
    w.traceFd = open(t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  w.started = true;
  PlaceScreen();
  std::atexit(Shutdown);
}

void Shutdown() {
  if (!w.started) return;
  w.started = false;
  CloseAudio();
  Sdl().SDL_DestroyTexture(w.texture);
  Sdl().SDL_DestroyRenderer(w.renderer);
  Sdl().SDL_DestroyWindow(w.window);
  Sdl().SDL_Quit();
}

void Flush() {
  if (!w.started) return;
  if (w.presentDue) PlaceScreen();
  const long bytes = DrawChanges();
  if (bytes == 0 && !w.presentDue) return;
  Sdl().SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  Sdl().SDL_RenderClear(w.renderer);
  Sdl().SDL_RenderCopy(w.renderer, w.texture, nullptr, &w.target);
  Sdl().SDL_RenderPresent(w.renderer);
  w.presentDue = false;
  Trace(bytes);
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
  w.presentDue = true;
  Flush();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tui::screen::window
