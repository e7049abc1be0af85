// Beeps and tones of the desktop window as square waves through SDL audio
// (see screen_window.h). Without a sound device the program stays silent.
#include "screen_window.h"
#include "screen_window_internal.h"

namespace tui::screen::window {
namespace {

constexpr int RATE = 44100;
constexpr std::int16_t AMPLITUDE = 6000;  // a quarter of full scale: a tone, not a blast
constexpr int BEEP_HZ = 880, BEEP_MS = 120;

const sdl::Api& Sdl() { return sdl::Fn(); }

// The sound device is opened by the first sound, not at start: looking for
// one can take a while where there is none.
bool audioTried = false;

void Queue(int hz, int ms) {
  Window& w = W();
  if (!audioTried) {
    audioTried = true;
    OpenAudio();
  }
  if (!w.audio) return;
  const std::vector<std::int16_t> samples = raster::SquareWave(hz, ms, RATE, AMPLITUDE);
  if (!samples.empty())
    Sdl().SDL_QueueAudio(w.audio, samples.data(), Uint32(samples.size() * sizeof samples[0]));
}

}  // namespace

void OpenAudio() {
  Window& w = W();
  if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound here: silent
  SDL_AudioSpec want{};
  want.freq = RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec got{};
  w.audio = Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (w.audio) Sdl().SDL_PauseAudioDevice(w.audio, 0);
}

void CloseAudio() {
  Window& w = W();
  if (!w.audio) return;
  Sdl().SDL_CloseAudioDevice(w.audio);
  w.audio = 0;
}

void Beep() {
  Window& w = W();
  const long now = NowMs();
  if (now - w.lastBeepMs < 150) return;  // a burst of beeps sounds as one
  w.lastBeepMs = now;
  // A beep does not hold the program up; a new one replaces what still plays.
  if (w.audio) Sdl().SDL_ClearQueuedAudio(w.audio);
  Queue(BEEP_HZ, BEEP_MS);
}

void Tone(int hz, int ms) {
  // The tone plays while the program waits its length, so the tones of a
  // sweep follow one another without a gap and none outlasts its call.
  Queue(hz, ms);
  Sleep(ms);
}

}  // namespace tui::screen::window
