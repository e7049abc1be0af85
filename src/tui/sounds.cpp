// The beep and the tones of the application's messages. The toolkit itself
// stays silent: opening and closing windows makes no sound.
#include "screen.h"
#include "tui.h"

namespace tui {

void Beep() { screen::Beep(); }

void Tone(int hz, int ms) {
  if (hz <= 0 || ms <= 0) return;
  screen::Tone(hz, ms);
}

}  // namespace tui
