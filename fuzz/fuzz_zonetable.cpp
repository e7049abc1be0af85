// Feeds arbitrary bytes to the readers of the location list's zone table
// (DBFV2.TZ) and of the list beside it: the bytes before the first zero byte
// are the list, the rest the table. The table's lines keep a key of exactly
// the name-and-state width and a trimmed zone, and written out again they
// read back to themselves; every listed place gets the zone of the table's
// first line for its name and state (or none), a location's zone is its
// place's, the place found by name and state is that place or an earlier
// one of the same name, and the nearest place to a place's own coordinates
// lies there (a place whose coordinates are no numbers is nearest to nothing).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/placezone.h"
#include "fuzz_util.h"
#include "tui/tui_bytes.h"

namespace {

std::string listPath, tablePath;

std::string KeyOf(std::string_view location) {
  std::string key(location.substr(0, astro::PLACE_KEY_WIDTH));
  key.resize(astro::PLACE_KEY_WIDTH, ' ');
  return key;
}

void CheckTable(std::string_view table) {
  std::size_t lines = 1;
  for (char c : table) lines += c == '\n';
  const auto entries = astro::ParseZoneTable(table);
  if (entries.size() > lines) FUZZ_FAIL();
  std::string again;
  std::vector<std::pair<std::string, std::string>> kept;
  for (const auto& [key, zone] : entries) {
    if (key.size() != astro::PLACE_KEY_WIDTH || key.find('\n') != std::string::npos) FUZZ_FAIL();
    if (zone != tui::Trim(zone) || zone.find('\n') != std::string::npos) FUZZ_FAIL();
    if (zone.empty()) continue;  // a line of blanks after the key names no zone
    again += key + zone + "\r\n";
    kept.emplace_back(key, zone);
  }
  if (astro::ParseZoneTable(again) != kept) FUZZ_FAIL();
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

void CheckPlaces(std::string_view table) {
  astro::PlaceZones places;
  std::string why;
  if (!astro::LoadPlaceZones(listPath, tablePath, places, why)) FUZZ_FAIL();
  if (places.Zones.size() != places.Places.size()) FUZZ_FAIL();
  const auto entries = astro::ParseZoneTable(table);
  for (std::size_t i = 0; i < places.Places.size(); ++i) {
    const std::string& place = places.Places[i];
    std::string zone;
    for (const auto& [key, z] : entries)
      if (key == KeyOf(place)) {
        zone = z;
        break;
      }
    if (places.Zones[i] != zone) FUZZ_FAIL();
    const std::string text = tui::TrimRight(place);
    if (!text.empty() && !astro::IsOwnSpot(text) &&
        astro::LocationZone(places, app::OwnSpot{}, place) != zone)
      FUZZ_FAIL();
    const std::string name = tui::Trim(place.substr(0, 20));
    if (place.size() >= 22 && place[20] != ' ' && place[21] != ' ') {
      const int found = astro::FindPlace(places, name, place.substr(20, 2));
      if (found < 0 || std::size_t(found) > i) FUZZ_FAIL();
    }
    const double lat = astro::LocationLatitude(place), lon = astro::LocationLongitude(place);
    const int near = astro::NearestPlace(places, lat, lon);
    if (near < -1 || near >= int(places.Places.size())) FUZZ_FAIL();
    // A place is at no distance from itself: the nearest one stands there too.
    if (astro::LocationHasCoordinates(place) && std::fabs(lat) < 89 && std::fabs(lon) <= 180) {
      if (near < 0) FUZZ_FAIL();
      const std::string& at = places.Places[std::size_t(near)];
      if (!Near(astro::LocationLatitude(at), lat) || !Near(astro::LocationLongitude(at), lon))
        FUZZ_FAIL();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzz::ScratchDir("zonetable");
  listPath = dir + "/DBFV2.OVL";
  tablePath = dir + "/DBFV2.TZ";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzz::Split(bytes, '\0', 2);
  const std::string_view list = parts[0], table = parts.size() > 1 ? parts[1] : "";
  CheckTable(table);
  fuzz::WriteBytes(listPath, list);
  fuzz::WriteBytes(tablePath, table);
  CheckPlaces(table);
  return 0;
}
