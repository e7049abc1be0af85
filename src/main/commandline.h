// The program's command line: --help and --version answer without a
// terminal; one trip-log name makes that log the current file.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { Run, Help, Version, BadUsage };
  Action action = Action::Run;
  std::string logFile;  // as given; empty: the log of the saved settings
  std::string problem;  // what is wrong, for BadUsage
};

// Reads the arguments after the program's name. "--" ends the options, so a
// log whose name starts with "-" can still be named.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

// Whether `path` can be the current trip log: a name ending in ".DBF" (any
// case) that is a regular file, or names none yet in a directory that exists
// (the first trip saved creates it, as for a new log). Returns "" when it
// can, otherwise what is wrong.
std::string LogFileProblem(const std::string& path);

}  // namespace app
