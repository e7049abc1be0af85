#include "main/commandline.h"

#include <sys/stat.h>

#include "app/datafile.h"

#ifndef CREELBOX_VERSION
#define CREELBOX_VERSION "unknown"
#endif

namespace app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options = true;
  std::vector<std::string> names;
  for (const std::string& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      cl.action = CommandLine::Action::Help;
      return cl;
    } else if (options && a == "--version") {
      cl.action = CommandLine::Action::Version;
      return cl;
    } else if (options && a.size() > 1 && a[0] == '-') {
      cl.action = CommandLine::Action::BadUsage;
      cl.problem = "unknown option " + a;
      return cl;
    } else {
      names.push_back(a);
    }
  }
  if (names.size() > 1) {
    cl.action = CommandLine::Action::BadUsage;
    cl.problem = "one trip log at most, not " + std::to_string(names.size());
  } else if (names.size() == 1) {
    cl.logFile = names[0];
  }
  return cl;
}

std::string UsageText() {
  return "usage: creelbox [LOG.DBF]\n"
         "       creelbox --help | --version\n"
         "  LOG.DBF    start with this trip log as the current file (a log not made\n"
         "             yet is created by the first trip saved)\n"
         "  --help     this text\n"
         "  --version  the program's version\n"
         "Creelbox keeps fishing-trip logs in an 80 x 25 terminal: F1 gives help on\n"
         "every screen, Alt and a menu's letter (or F12) opens the menus.\n";
}

std::string VersionText() { return std::string("creelbox ") + CREELBOX_VERSION + "\n"; }

std::string LogFileProblem(const std::string& path) {
  if (!HasTripLogExtension(path)) return path + " is not a trip log: its name must end in .DBF";
  struct stat st {};
  if (stat(path.c_str(), &st) == 0)
    return S_ISREG(st.st_mode) ? "" : path + " is not a trip log: it is not a plain file";
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return path + " cannot be a trip log: there is no directory " + dir;
  return "";
}

}  // namespace app
