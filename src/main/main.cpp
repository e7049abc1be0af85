// Creelbox: the program's entry. The command line is answered first, so that
// --help and --version need no terminal; then the terminal (or the window)
// is started (which fails with a message when there is none) before anything
// draws.
#include <iostream>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/resources.h"
#include "main/commandline.h"
#include "main/mainloop.h"
#include "tui/tui.h"

int main(int argc, char** argv) {
  const app::CommandLine cl = app::ParseCommandLine({argv + 1, argv + argc});
  switch (cl.action) {
    case app::CommandLine::Action::Help:
      std::cout << app::UsageText();
      return 0;
    case app::CommandLine::Action::Version:
      std::cout << app::VersionText();
      return 0;
    case app::CommandLine::Action::BadUsage:
      std::cerr << "creelbox: " << cl.problem << "\n" << app::UsageText();
      return 2;
    case app::CommandLine::Action::Run:
      break;
  }
  if (!cl.logFile.empty()) {
    if (std::string problem = app::LogFileProblem(cl.logFile); !problem.empty()) {
      std::cerr << "creelbox: " << problem << "\n";
      return 2;
    }
  }
  std::string logFile = cl.logFile;
  if (cl.window) {
    if (std::string problem; !tui::StartInWindow(problem)) {
      std::cerr << "creelbox: no window: " << problem << "\n";
      return 1;
    }
  }
  const std::string dataDir = cl.dir.empty() && cl.window ? app::WindowDataDir() : cl.dir;
  if (!dataDir.empty()) {
    // The log named is one of the directory the command was typed in.
    if (!logFile.empty() && logFile[0] != '/') logFile = tui::FullPathName(logFile);
    if (std::string problem = app::EnterDataDir(dataDir, cl.dir.empty()); !problem.empty()) {
      std::cerr << "creelbox: " << problem << "\n";
      return 1;
    }
  }
  // A missing resource file is named, with the places looked in, before the
  // terminal is taken over.
  app::RequireResources(app::REQUIRED_RESOURCES);
  tui::StartScreen();
  app::AppState state;
  app::StartUp(state);
  // The log named on the command line wins over the one of the saved settings.
  if (!logFile.empty()) state.CurrentFile = tui::FullPathName(logFile);
  app::RunMainLoop(state);
  return 0;  // the terminal is restored at exit
}
