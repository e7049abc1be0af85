// The program's command line: --help and --version answer without a
// terminal; one trip-log name makes that log the current file; --window
// starts the desktop window and --dir names the directory of the data.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { Run, Help, Version, BadUsage };
  Action action = Action::Run;
  std::string logFile;  // as given; empty: the log of the saved settings
  bool window = false;  // --window: the desktop window instead of the terminal
  std::string dir;      // --dir DIR: where the logs and settings live
  std::string problem;  // what is wrong, for BadUsage
};

// Reads the arguments after the program's name. "--" ends the options, so a
// log whose name starts with "-" can still be named.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// Where the window keeps the logs, settings and phone book when no --dir is
// given (started from a desktop menu, the current directory means nothing):
// $XDG_DATA_HOME/creelbox, else ~/.local/share/creelbox. Empty when neither
// XDG_DATA_HOME (absolute) nor HOME is set.
std::string WindowDataDir();
// Makes `dir` the current directory, first creating it (and its parents,
// private to the user) when `create` is set. Returns "" or what is wrong.
std::string EnterDataDir(const std::string& dir, bool create);
std::string VersionText();

// Whether `path` can be the current trip log: a name ending in ".DBF" (any
// case) that is a regular file, or names none yet in a directory that exists
// (the first trip saved creates it, as for a new log). Returns "" when it
// can, otherwise what is wrong.
std::string LogFileProblem(const std::string& path);

}  // namespace app
