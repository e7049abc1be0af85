// A fishing spot of one's own, from Choose fishing spot: a name, its latitude
// and longitude, and the time zone of its clock, by default the nearest
// listed place's (any zone name the system's tz database knows may be typed
// instead).
//
// The spot becomes the current location like a listed place. Its location
// text has the layout of the list's lines, the state of the nearest listed
// place and the own-spot mark in characters 23-32 (astro/placezone.h), so
// Save settings keeps it and the chart's slots offer it.
#pragma once

#include <string>

#include "app/appstate.h"
#include "astro/placezone.h"

namespace astro {

constexpr int OWN_SPOT_NAME_WIDTH = 20;

// What was typed into the dialog.
struct OwnSpotInput {
  std::string Name, Latitude, Longitude, Zone;
};

// The spot made of checked input.
struct OwnSpotChoice {
  std::string Location;  // location text, 56 characters
  std::string Zone;      // IANA zone
};

// Checks the input against the listed places: an empty result and `spot`
// when it is good, else the message saying what is wrong and `field` set to
// the field to correct (1 name, 2 latitude, 3 longitude, 4 zone). A blank zone
// is the nearest listed place's.
std::string CheckOwnSpot(const OwnSpotInput& input, const PlaceZones& places, OwnSpotChoice& spot,
                         int& field);

// Decimal text of at most 6 characters, as the list writes its coordinates.
std::string SpotCoordinateText(double degrees);

// The own spot's zone kept beside the settings (DBFV18.OVL has room only for
// the location text): one line, the spot's location text, a tab, its zone.
constexpr const char* OWN_SPOT_ZONE_FILE = "DBFV18.TZ";

// With Save settings: writes the zone of the current location when it is the
// own spot of this run. A failed write is said in a message box; false then.
bool SaveOwnSpotZone(const app::AppState& state);
// At start-up, after the settings: the saved own spot's zone comes back when
// the file names the current location and a zone the tz database knows.
void ReadOwnSpotZone(app::AppState& state);

// The dialog; true when a spot was entered (it is then the current location
// and state.OwnSpot). `places` are the listed places with their zones.
bool EnterOwnSpot(app::AppState& state, const PlaceZones& places);

}  // namespace astro
