// Choosing the fishing spot (menu choice 503): the list of places of the
// location file, with their latitude and longitude, in a list box.
//
// The location file is text, one place a line: 56 characters and CR LF, so
// 58 bytes a place, and the number of places is the file length / 58. A
// place's text: name in characters 1-20, state in 21-22, latitude in 33-38
// and longitude in 48-53 (degrees, north and west positive).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"

namespace astro {

constexpr std::size_t LOCATION_LINE_BYTES = 58;
// What the current location keeps of a place's line (the configuration
// stores these characters).
constexpr std::size_t LOCATION_TEXT_WIDTH = 54;
constexpr int LOCATION_HELP_TOPIC = 62;

// The places of a location file's bytes: length / 58 of them, each read as one
// text item (leading blanks dropped, up to the line end); a line that is not
// 58 bytes long shifts the rest, as the count says.
std::vector<std::string> ParseLocationList(std::string_view bytes);

// The half cells of the loading bar after `placesRead` places of a file of
// `fileLength` bytes: 58 bytes a place against a 62nd of the file, so the bar
// grows to its 62 half cells (never past them, however many places).
int LoadingBarHalfCells(std::size_t placesRead, std::size_t fileLength);

// Reads the location file with the "Reading File" progress window. A file
// that is missing, cannot be read or holds no place gives a message naming it
// (and where it was looked for) and false.
bool LoadLocationList(const std::string& path, std::vector<std::string>& places);

// Makes `location` the current location (as the configuration would give it
// back: at most 54 characters, no trailing blanks). The one it replaces goes
// to the front of the recent locations, once, unless it was empty.
void SetCurrentLocation(app::AppState& state, const std::string& location);

// The command: the list of state.LocationFile, Ok, Cancel, Help and Own
// spot. Ok or Enter on a place makes it the current location; Ok with no
// place chosen clears it ("No Location Selected"); Esc and Cancel keep it. A
// location file that cannot be read keeps it too. Own spot (astro/ownspot.h)
// enters a spot that is not listed.
void ChooseLocation(app::AppState& state);

}  // namespace astro
