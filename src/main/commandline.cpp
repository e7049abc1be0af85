/*
 * Turns the program's arguments into a CommandLine, and checks or prepares the directory and log
 * file they name. Parsing looks only at the words; LogFileProblem and EnterDataDir ask the file
 * system, and both answer with an empty string for success or a message ready to print. A relative
 * log path is judged from the current directory, so it has to be checked, and made absolute if it
 * is still needed, before EnterDataDir moves the process elsewhere.
 */
#include "main/commandline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/datafile.h"

#ifndef CREELBOX_VERSION
#define CREELBOX_VERSION "unknown"
#endif

namespace app {
namespace {

// An argument echoed in a message, with control characters replaced: a
// pasted escape sequence must not act on the terminal.
std::string Shown(std::string text) {
  // The cast matters where char is signed: bytes of a UTF-8 name from 0x80 up would be negative,
  // compare below 0x20 and turn into "?".
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

// The first word that settles the action ends the reading, so "--help --bogus" gives Help and the
// unknown option goes unreported.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options = true;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      cl.action = CommandLine::Action::Help;
      return cl;
    } else if (options && a == "--version") {
      cl.action = CommandLine::Action::Version;
      return cl;
    } else if (options && a == "--window") {
      cl.window = true;
    } else if (options && (a == "--dir" || a.rfind("--dir=", 0) == 0)) {
      const bool joined = a != "--dir";
      if (!joined && i + 1 == args.size()) {
        cl.action = CommandLine::Action::BadUsage;
        cl.problem = "--dir needs a directory";
        return cl;
      }
      // The 6 is the length of "--dir=". In the two-word form the next argument is taken whatever
      // it looks like, so "--dir --window" names a directory "--window". A repeated --dir replaces
      // the earlier one.
      cl.dir = joined ? a.substr(6) : args[++i];
      if (cl.dir.empty()) {
        cl.action = CommandLine::Action::BadUsage;
        cl.problem = "--dir needs a directory";
        return cl;
      }
    } else if (options && a.size() > 1 && a[0] == '-') {
      // A lone "-" does not get here; it counts as a log name.
      cl.action = CommandLine::Action::BadUsage;
      cl.problem = "unknown option " + Shown(a);
      return cl;
    } else {
      names.push_back(a);
    }
  }
  // Counted after the loop, so the message gives the full number and a --help behind two names is
  // still answered.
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
         "       creelbox --window [--dir DIR] [LOG.DBF]\n"
         "       creelbox --dir DIR [LOG.DBF]\n"
         "       creelbox --help | --version\n"
         "  LOG.DBF    start with this trip log as the current file (a log not made\n"
         "             yet is created by the first trip saved)\n"
         "  --window   in a desktop window of its own instead of the terminal; the\n"
         "             logs and settings then live in ~/.local/share/creelbox\n"
         "  --dir DIR  keep the logs, settings and phone book in DIR (the terminal:\n"
         "             the current directory)\n"
         "  --help     this text\n"
         "  --version  the program's version\n"
         "Creelbox keeps fishing-trip logs in an 80 x 25 terminal: F1 gives help on\n"
         "every screen, Alt and a menu's letter (or F12) opens the menus.\n";
}

std::string WindowDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/creelbox";
  // An empty HOME counts as unset; otherwise the path would start at the root directory.
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/creelbox";
  return "";
}

std::string EnterDataDir(const std::string& dir, bool create) {
  if (create) {
    // Each missing part is made private (0700): the settings hold the modify
    // password and the logs are nobody else's.
    for (std::size_t at = 1; at != std::string::npos; ++at) {
      // Starting at 1 skips the leading slash of an absolute path: "/home/x" makes "/home", then
      // "/home/x".
      at = dir.find('/', at);
      const std::string part = dir.substr(0, at);
      // EEXIST also covers a plain file of that name; the directory test below catches that.
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot make the directory " + Shown(part) + ": " + std::strerror(errno);
      // Without this break, ++at would wrap npos to 0 and the loop would never end.
      if (at == std::string::npos) break;
    }
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "there is no directory " + Shown(dir);
  if (chdir(dir.c_str()) != 0)
    return "cannot enter the directory " + Shown(dir) + ": " + std::strerror(errno);
  return "";
}

std::string VersionText() { return std::string("creelbox ") + CREELBOX_VERSION + "\n"; }

std::string LogFileProblem(const std::string& path) {
  if (!HasTripLogExtension(path))
    return Shown(path) + " is not a trip log: its name must end in .DBF";
  struct stat st {};
  if (stat(path.c_str(), &st) == 0)
    return S_ISREG(st.st_mode) ? "" : Shown(path) + " is not a trip log: it is not a plain file";
  const std::size_t slash = path.rfind('/');
  // "A.DBF" gives ".", "logs/A.DBF" gives "logs"; "/A.DBF" needs its own case because substr(0, 0)
  // would be empty.
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Shown(path) + " cannot be a trip log: there is no directory " + Shown(dir);
  return "";
}

}  // namespace app
