// The SDL 2 functions the desktop window uses, found at run time in the
// system's libSDL2 (dlopen), so that the terminal program neither links nor
// loads it and runs where no SDL or display exists.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <string>

namespace tui::sdl {

// clang-format off
#define CREELBOX_SDL_FUNCTIONS(X) \
  X(SDL_Init) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_InitSubSystem) \
  X(SDL_Quit) \
  X(SDL_GetError) \
  X(SDL_SetHint) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) \
  X(SDL_SetWindowIcon) \
  X(SDL_SetWindowMinimumSize) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetWindowID) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_FreeSurface) \
  X(SDL_PollEvent) \
  X(SDL_WaitEventTimeout) \
  X(SDL_StartTextInput) \
  X(SDL_StopTextInput) \
  X(SDL_OpenAudioDevice) \
  X(SDL_CloseAudioDevice) \
  X(SDL_PauseAudioDevice) \
  X(SDL_QueueAudio) \
  X(SDL_ClearQueuedAudio) \
  X(SDL_GetQueuedAudioSize) \
  X(SDL_SetWindowTitle) \
  X(SDL_GetWindowSurface) \
  X(SDL_UpdateWindowSurface) \
  X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_FillRect) \
  X(SDL_MapRGB)
// clang-format on

struct Api {
#define CREELBOX_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  CREELBOX_SDL_FUNCTIONS(CREELBOX_SDL_MEMBER)
#undef CREELBOX_SDL_MEMBER
};

// Loads libSDL2 and its functions once; false with the reason when it cannot.
bool Load(std::string& problem);
const Api& Fn();

}  // namespace tui::sdl
