/*
 * Cuts location lines at fixed columns into name, state and coordinates, and finds the time zone
 * that belongs to a location. LoadPlaceZones fills Places from the list, then ReadPlaceZones fills
 * Zones beside it, so one index serves both vectors. The lookups lean on that pairing: FindPlace
 * and NearestPlace return an index, and LocationZone turns an index into a zone name. LocationZone
 * tries the own spot of this run first, then the nearest listed place for other marked spots, and
 * the name-and-state key for everything else.
 */
#include "astro/placezone.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "astro/location.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace astro {
namespace {

// Far larger than any list: a file that size is refused before it is read.
constexpr std::size_t MAX_LIST_BYTES = 16u << 20;

// The casts to unsigned char are needed because toupper is undefined for negative values, which a
// plain char above 0x7F can be.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Cuts or pads to exactly 22 characters, so a short line and the same line with its trailing
// blanks give equal keys. Letter case still counts here, unlike in FindPlace.
std::string Key(std::string_view location) {
  std::string key(location.substr(0, PLACE_KEY_WIDTH));
  key.resize(PLACE_KEY_WIDTH, ' ');
  return key;
}

// The plain decimal number a coordinate field begins with, blanks skipped; 0
// for a blank field, false for a word. Exponents, hex, "inf" and "nan" are not
// coordinates: from a hand-edited list they would put a place at no real
// position.
bool PlainNumberAt(const std::string& text, std::size_t from, std::size_t length, double& value) {
  // Set before any return, because NumberAt ignores the result and relies on 0 for a word.
  value = 0;
  // A text that ends before the field counts as blank. The test also keeps the substr below from
  // throwing on a start past the end.
  if (text.size() <= from) return true;
  std::string_view field = std::string_view(text).substr(from, length);
  std::size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  if (i == field.size()) return true;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  const std::size_t first = i;
  bool point = false, digits = false;
  // Stops at the first character that cannot belong to the number: "41.5N" gives 41.5, "1e5" gives
  // 1, and "4.1.2" gives 4.1.
  for (; i < field.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(field[i])))
      digits = true;
    else if (field[i] == '.' && !point)
      point = true;
    else
      break;
  }
  // A lone sign or point, such as "-" or ".", is a word too.
  if (!digits) return false;
  // strtod sees just the digits and point collected above, so its own exponent, hex and "inf"
  // forms cannot get in. The sign was stepped over and is put back below.
  value = std::strtod(std::string(field.substr(first, i - first)).c_str(), nullptr);
  if (negative) value = -value;
  return true;
}

// As the chart reads a location text: 0 without digits.
double NumberAt(const std::string& text, std::size_t from, std::size_t length) {
  double value;
  PlainNumberAt(text, from, length, value);
  return value;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseZoneTable(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // Without a newline the whole rest is taken, so a last line that lacks its line end still
    // counts.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line of 22 characters or fewer has no room for a zone after the key.
    if (line.size() <= PLACE_KEY_WIDTH) continue;
    lines.emplace_back(Key(line), tui::Trim(line.substr(PLACE_KEY_WIDTH)));
  }
  return lines;
}

bool LoadPlaceZones(const std::string& locationFile, const std::string& zoneFile,
                    PlaceZones& places, std::string& why) {
  // Emptied first, so a failed read leaves no places from an earlier load.
  places = {};
  std::string bytes;
  if (tui::FileStatus st = tui::ReadWhole(locationFile, MAX_LIST_BYTES, bytes); !st) {
    why = st.Why();
    return false;
  }
  places.Places = ParseLocationList(bytes);
  ReadPlaceZones(zoneFile, places);
  return true;
}

void ReadPlaceZones(const std::string& zoneFile, PlaceZones& places) {
  // One empty zone a place before the table is read: Zones keeps the length of Places even when
  // the return below is taken.
  places.Zones.assign(places.Places.size(), std::string());
  std::string zoneBytes;
  if (!tui::ReadWhole(zoneFile, MAX_LIST_BYTES, zoneBytes)) return;
  std::unordered_map<std::string, std::string> zoneOf;
  // emplace does not replace an existing key, so of two table lines for one place the first
  // counts.
  for (auto& [key, zone] : ParseZoneTable(zoneBytes)) zoneOf.emplace(key, zone);
  for (std::size_t i = 0; i < places.Places.size(); ++i) {
    auto it = zoneOf.find(Key(places.Places[i]));
    if (it != zoneOf.end()) places.Zones[i] = it->second;
  }
}

double LocationLatitude(const std::string& location) { return NumberAt(location, 32, 6); }
double LocationLongitude(const std::string& location) { return NumberAt(location, 47, 6); }

bool LocationHasCoordinates(const std::string& location) {
  double value;
  // A text too short to reach a field passes, since a missing field reads as blank.
  return PlainNumberAt(location, 32, 6, value) && PlainNumberAt(location, 47, 6, value);
}

bool IsOwnSpot(std::string_view location) {
  // The length is tested first because substr throws when its start lies past the end.
  return location.size() >= OWN_SPOT_MARK_AT + OWN_SPOT_MARK.size() &&
         location.substr(OWN_SPOT_MARK_AT, OWN_SPOT_MARK.size()) == OWN_SPOT_MARK;
}

int FindPlace(const PlaceZones& places, std::string_view name, std::string_view state) {
  const std::string n = tui::Trim(name), s = tui::Trim(state);
  for (std::size_t i = 0; i < places.Places.size(); ++i) {
    const std::string& p = places.Places[i];
    // The length test must stand before substr(20, 2), which throws on a line shorter than 20
    // characters. The first matching line wins.
    if (SameLetters(tui::Trim(p.substr(0, 20)), n) && p.size() >= 22 &&
        SameLetters(p.substr(20, 2), s))
      return int(i);
  }
  return -1;
}

int NearestPlace(const PlaceZones& places, double latitude, double longitude) {
  constexpr double DEGREE = 3.14159265358979323846 / 180;
  int best = -1;
  double bestDistance = 0;
  for (std::size_t i = 0; i < places.Places.size(); ++i) {
    // A place whose coordinates are words ("nan", "inf") has no distance: it
    // must not stand nearest to every point.
    if (!LocationHasCoordinates(places.Places[i])) continue;
    const double lat = LocationLatitude(places.Places[i]);
    const double lon = LocationLongitude(places.Places[i]);
    // The angle between the points on the sphere (haversine).
    const double a = std::pow(std::sin((lat - latitude) * DEGREE / 2), 2) +
                     std::cos(lat * DEGREE) * std::cos(latitude * DEGREE) *
                         std::pow(std::sin((lon - longitude) * DEGREE / 2), 2);
    // The value a is the squared sine of half the angle, 0 at the same point and 1 at the opposite
    // one. It grows with the distance, so comparing it needs no arcsine. The strict comparison
    // keeps the earlier place on a tie.
    if (best < 0 || a < bestDistance) {
      best = int(i);
      bestDistance = a;
    }
  }
  return best;
}

std::string LocationZone(const PlaceZones& places, const app::OwnSpot& ownSpot,
                         const std::string& location) {
  const std::string text = tui::TrimRight(location);
  if (text.empty()) return {};
  if (IsOwnSpot(text)) {
    // The whole text must match, not just the mark: another own spot, or one without a zone of its
    // own, goes on to the nearest listed place.
    if (!ownSpot.Zone.empty() && tui::TrimRight(ownSpot.Location) == text) return ownSpot.Zone;
    int near = NearestPlace(places, LocationLatitude(text), LocationLongitude(text));
    return near < 0 ? std::string() : places.Zones[std::size_t(near)];
  }
  // Compares the 22-character key alone, so a text whose coordinates differ from the list's still
  // finds its place.
  const std::string key = Key(text);
  for (std::size_t i = 0; i < places.Places.size(); ++i)
    if (Key(places.Places[i]) == key) return places.Zones[i];
  return {};
}

std::string LocationZone(const app::AppState& state, const std::string& location) {
  // Answers for the own spot of this run before the files are read, so its zone is found even when
  // the list is unreadable.
  if (IsOwnSpot(location) && !state.OwnSpot.Zone.empty() &&
      tui::TrimRight(state.OwnSpot.Location) == tui::TrimRight(location))
    return state.OwnSpot.Zone;
  PlaceZones places;
  std::string why;
  if (!LoadPlaceZones(state.LocationFile, state.ZoneFile, places, why)) return {};
  return LocationZone(places, state.OwnSpot, location);
}

}  // namespace astro
