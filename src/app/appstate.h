// The application-wide state, created at start-up and alive until exit.
// Commands receive the members they need; "open", "new", location selection
// and the password command change their member in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tui/tui_help.h"

namespace app {

// Names the screen and help library: mode 2, "DBFV5.OVL", no directory,
// extension ".TPC" (the toolkit's record, so it passes straight to ShowHelp).
using HelpContext = tui::HelpContext;

// One sort key over the trip record: byte offset, length, kind (0 text,
// otherwise an unsigned little-endian number).
struct SortKey {
  int Offset = 0;
  int Length = 0;
  int Kind = 0;
};

// The sort panel's choices, kept for the run and not saved: key number 1..25
// and order (2 descending, anything else ascending). Both start at 0. The
// panel edits the two numbers in place as its 4-byte record.
struct SortOptions {
  std::int16_t KeyNumber = 0;
  std::int16_t Order = 0;
};

// The angler's own fishing spot of this run: its location text (marked as
// an own spot) and the IANA zone chosen for it.
struct OwnSpot {
  std::string Location;
  std::string Zone;
};

// The main loop's request after a command (AppState::ScreenRequest).
enum class MainScreen {
  Keep = 0,     // keep the main screen
  Rebuild = 1,  // a command covered it: build it again
  Quit = -1,    // the user asked to quit
};

struct AppState {
  std::string CurrentFile;      // full path, up to 64 characters; empty = none chosen
  std::string CurrentLocation;  // up to 54 characters; empty = none chosen
  // The last three other locations chosen in this run, most recent first
  // (empty = none): the chart's location slots offer them beside the current one.
  std::array<std::string, 3> RecentLocations;
  std::string TodayDate;                              // mm-dd-yyyy, read once at start-up
  std::string ModifyPassword = std::string(10, ' ');  // exactly 10, blank padded; blanks = no lock
  std::string ResourceFile = "DBFV1.OVL";
  std::string LocationFile = "DBFV2.OVL";
  std::string ZoneFile = "DBFV2.TZ";  // the time zone of each listed place
  app::OwnSpot OwnSpot;
  std::string PhoneFile = "DBFV3.OVL";
  app::HelpContext HelpContext;
  std::array<std::string, 31> DocumentFiles;  // slots 1..30
  // From the table file: [season 1..6][latitude band 1..4], index 0 unused.
  std::array<std::array<int, 5>, 7> BarWidthBySeason{};
  std::array<int, 15> BarWidthByMoon{};
  std::array<SortKey, 26> SortKeyTable{};  // keys 1..25
  std::array<std::int16_t, 25> ConfigReserved{};
  SortOptions SortChoice;
  // The Find trips panel's record as it was last left (its conditions), kept
  // for the run and not saved; empty until the panel is first used.
  std::vector<std::uint8_t> FindPanel;
  // Wrong modify passwords since the last right one, for every password
  // dialog of the run; never saved.
  int PasswordFailures = 0;
  // What the main loop does with its screen after a command.
  MainScreen ScreenRequest = MainScreen::Keep;
};

}  // namespace app
