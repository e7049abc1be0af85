// Run-time loading of libSDL2 (see screen_window_sdl.h).
#include "screen_window_sdl.h"

#include <dlfcn.h>

namespace tui::sdl {
namespace {
// Keeps one table of SDL function pointers for the whole program, filled by name from the library;
// Load must have returned true before anything is called through Fn, as entries start out null.
Api api;
bool loaded = false;
}  // namespace

bool Load(std::string& problem) {
  if (loaded) return true;
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    problem = "the SDL 2 library (libSDL2-2.0.so.0) is not installed";
    return false;
  }
#define CREELBOX_SDL_LOOK_UP(name)                                    \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, #name)); \
  if (!api.name) {                                                    \
    problem = "the SDL 2 library has no " #name;                      \
    return false;                                                     \
  }
  // The first name not found leaves Load with loaded still false, so a later call tries again.
  CREELBOX_SDL_FUNCTIONS(CREELBOX_SDL_LOOK_UP)
#undef CREELBOX_SDL_LOOK_UP
  loaded = true;
  return true;
}

const Api& Fn() { return api; }

}  // namespace tui::sdl
