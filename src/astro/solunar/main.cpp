// creelbox-solunar: the sun-and-moon times and feeding periods of the
// Solar/Lunar chart on standard output (see astro/solunar.h).
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "app/resources.h"
#include "app/tables.h"
#include "astro/solunar.h"
#include "tui/tui.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::AppState state;
  // The bar widths come from the program's table file, found where the
  // program finds it (the current directory, beside the program, its share).
  app::ResourceLookup lookup = app::LookupResource(app::TABLES_FILE);
  std::string error;
  if (!lookup.found) {
    std::cerr << "creelbox-solunar: " << app::MissingResourceMessage(app::TABLES_FILE, lookup)
              << "\n";
    return 1;
  }
  if (!app::ReadTablesFile(lookup.path, state, error)) {
    std::cerr << "creelbox-solunar: cannot use the table file " << lookup.path << ": " << error
              << ".\n";
    return 1;
  }
  // --place reads the location list and its zone table, found the same way.
  state.LocationFile = app::FindResource("DBFV2.OVL");
  state.ZoneFile = app::FindResource("DBFV2.TZ");
  return astro::SolunarCommand(args, tui::SystemDateText(), state, std::cout, std::cerr,
                               std::int64_t(std::time(nullptr)));
}
