// The location list (DBFV2.OVL) from the place data kept in resources/places:
// tab-separated tables of towns and of lakes, each with a header line that
// names its columns (state, name, lat, lon_east and, for towns, population;
// for lakes, kind; for both, tz: the IANA time zone that keeps the clock there).
//
// Each place becomes one line of 56 characters and CR LF: the name in columns
// 1-20, the state in 21-22, latitude in 33-38 and longitude in 48-53 as
// decimal text (north and west positive). Names are shortened to 20
// characters and made unique within their state; the lines are sorted by name
// and then state, so a name is found by its first letters.
//
// The zones go to a companion table (DBFV2.TZ), one line a place in the same
// order: the place's name and state (the first 22 characters of its line),
// then its zone name, then CR LF. A place is found in it by name and state, so
// a location kept in the settings finds its zone again after a restart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

constexpr int PLACE_NAME_WIDTH = 20;
constexpr std::size_t LOCATION_LINE_BYTES = 58;  // 56 characters and CR LF

struct Place {
  std::string Name;      // as the data gives it
  std::string State;     // two letters
  double Latitude = 0;   // north positive
  double Longitude = 0;  // west positive
  bool Water = false;    // a lake or reservoir
  std::string Kind;      // lakes: "Lake", "Reservoir" ...
  long Population = 0;
  std::string Zone;  // "America/Chicago"; empty when the table has no tz column
};

// Reads one table. Errors (a missing column, a bad number, a state that is
// not two letters, a coordinate out of range) name the file and line.
void ParsePlaces(std::string_view fileName, std::string_view text, std::vector<Place>& places,
                 std::vector<std::string>& errors);

// A name as the list shows it: no commas or double quotes (a comma starts a
// qualifier that is dropped, a quoted nickname is dropped), and at most 20
// characters, by the usual abbreviations first and a cut last.
std::string ShortName(std::string_view name);

// Decimal text of at most 6 characters: two decimals where they fit.
std::string CoordinateText(double degrees);

// One line of the list with the zone of its place.
struct LocationLine {
  std::string Text;  // 56 characters
  std::string Zone;
};

// The lines of the list: names shortened, the same town given twice in the
// data (same name, close together) kept once, other clashes within a state
// told apart ("Devils Lake (lake)", "Springfield 2"), sorted.
std::vector<LocationLine> LocationList(std::vector<Place> places);
// The same lines without their zones.
std::vector<std::string> LocationLines(std::vector<Place> places);

// The companion table of zones: name and state, zone, CR LF, a line a place.
std::string ZoneTable(const std::vector<LocationLine>& lines);

// The file: the lines, each ended by CR LF.
std::string LocationFile(const std::vector<std::string>& lines);

}  // namespace rescomp
