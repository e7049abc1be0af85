// Finding the read-only resource files (menus and forms, locations, tables,
// screens and help, documents). The user may keep private copies in the
// directory Creelbox is started from; otherwise the copies installed with the
// program are used: beside the executable (a build tree) or in its
// ../share/creelbox (an installed tree).
//
// Writable files (the configuration, the telephone directory, trip logs) are
// never looked up here: they always live in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ResourceLookup {
  bool found = false;
  std::string path;                   // usable with fopen; the bare name when found in "."
  std::vector<std::string> searched;  // the directories looked in, in order
};

// The directories looked in, in order: ".", the executable's directory, and
// that directory's ../share/creelbox (normalised, duplicates dropped).
std::vector<std::string> ResourceSearchDirs();

// Looks for `name` (a short file name such as "DBFV1.OVL") in `dirs`.
ResourceLookup LookupResourceIn(std::string_view name, const std::vector<std::string>& dirs);
ResourceLookup LookupResource(std::string_view name);

// The path of a resource file, or the bare name when it is nowhere to be found
// (so that the reader fails with "file not found" in the usual way).
std::string FindResource(std::string_view name);

// "Creelbox cannot find its file DBFV1.OVL. It looked in: ..." for a failed lookup.
std::string MissingResourceMessage(std::string_view name, const ResourceLookup& lookup);

// Stops the program with MissingResourceMessage (through the screen layer, so
// the terminal is restored first) unless every named file is found.
void RequireResources(const std::vector<std::string>& names);

}  // namespace app
