// Creelbox: the program's entry. It starts the terminal (which fails with a
// message when there is none) before anything draws.
#include "app/appstate.h"
#include "app/resources.h"
#include "main/mainloop.h"
#include "tui/tui.h"

int main() {
  // A missing resource file is named, with the places looked in, before the
  // terminal is taken over.
  app::RequireResources(app::REQUIRED_RESOURCES);
  tui::StartScreen();
  app::AppState state;
  app::StartUp(state);
  app::RunMainLoop(state);
  return 0;  // the terminal is restored at exit
}
