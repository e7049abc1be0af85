// Which clock a location keeps: the IANA zone of a listed place, of the
// angler's own spot, or none (then the chart's old rule applies, marked "~").
//
// The zones of the listed places lie in the companion table DBFV2.TZ beside
// the location list: a line a place, its name and state (the first 22
// characters of its location line), then the zone name, then CR LF. A
// location is matched by name and state, so a location kept in the settings
// finds its zone again after a restart.
//
// An own spot's location text is marked in characters 23-32 (which nothing
// else reads) with OWN_SPOT_MARK; after a restart its zone is the nearest
// listed place's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"

namespace astro {

constexpr std::string_view OWN_SPOT_MARK = " own spot ";
constexpr std::size_t OWN_SPOT_MARK_AT = 22;
constexpr std::size_t PLACE_KEY_WIDTH = 22;  // name and state

// The listed places with their zones ("" where the table names none).
struct PlaceZones {
  std::vector<std::string> Places;  // location lines
  std::vector<std::string> Zones;   // one a place
};

// The zone table's lines, name-and-state key first: [key, zone].
std::vector<std::pair<std::string, std::string>> ParseZoneTable(std::string_view bytes);

// Gives the places their zones from the zone table (none where it has no
// line for a place, or cannot be read).
void ReadPlaceZones(const std::string& zoneFile, PlaceZones& places);

// Reads the location list and its zone table without any window. False with
// `why` when the location list cannot be read; a missing zone table leaves
// every zone empty.
bool LoadPlaceZones(const std::string& locationFile, const std::string& zoneFile,
                    PlaceZones& places, std::string& why);

// The latitude (characters 33-38) and longitude (48-53) of a location text.
double LocationLatitude(const std::string& location);
double LocationLongitude(const std::string& location);
// False when a coordinate field of a location text holds a word ("nan",
// "inf", "abc") instead of a number or blanks: such a place stands nowhere.
bool LocationHasCoordinates(const std::string& location);

bool IsOwnSpot(std::string_view location);

// The listed place by name and state (blanks around them and letter case
// do not count); -1 when there is none.
int FindPlace(const PlaceZones& places, std::string_view name, std::string_view state);
// The listed place nearest to a point; -1 when the list is empty or no place
// in it has coordinates that are numbers.
int NearestPlace(const PlaceZones& places, double latitude, double longitude);

// The zone of a location: the own spot of this run, a listed place by name
// and state, an own spot kept from an earlier run by the nearest listed
// place; "" when none (the text matches no listed place).
std::string LocationZone(const PlaceZones& places, const app::OwnSpot& ownSpot,
                         const std::string& location);
// The same, reading state.LocationFile and state.ZoneFile.
std::string LocationZone(const app::AppState& state, const std::string& location);

}  // namespace astro
