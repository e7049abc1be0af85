// Creelbox: the program's entry. It starts the terminal (which fails with a
// message when there is none) before anything draws.
#include "app/appstate.h"
#include "app/mainloop.h"
#include "tui/screen.h"

int main() {
  tui::screen::Init();
  app::AppState state;
  app::StartUp(state);
  app::RunMainLoop(state);
  return 0;  // the terminal is restored at exit
}
