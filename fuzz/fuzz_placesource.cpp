// The resource compiler's place tables (resources/places/*.tsv, with their
// tz column) read back by the program: any table that compiles gives a
// location list of 58-byte lines, each name and state once (the zone
// table finds a place by them), with the
// coordinates it was given; and the program's readers find in the list and
// its zone table exactly the zone each place was compiled with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"
#include "astro/location.h"
#include "astro/placezone.h"
#include "fuzz_util.h"
#include "place_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<rescomp::Place> places;
  std::vector<std::string> errors;
  rescomp::ParsePlaces("fuzz.tsv", text, places, errors);
  for (const std::string& e : errors)
    if (e.rfind("fuzz.tsv", 0) != 0) FUZZ_FAIL();
  if (!errors.empty()) return 0;
  const std::vector<rescomp::LocationLine> lines = rescomp::LocationList(places);
  if (lines.size() > places.size()) FUZZ_FAIL();
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.Text);
  const std::string list = rescomp::LocationFile(texts);
  if (list.size() != lines.size() * rescomp::LOCATION_LINE_BYTES) FUZZ_FAIL();

  astro::PlaceZones read;
  read.Places = astro::ParseLocationList(list);
  if (read.Places.size() != lines.size()) FUZZ_FAIL();
  read.Zones.assign(read.Places.size(), std::string());
  const auto table = astro::ParseZoneTable(rescomp::ZoneTable(lines));
  std::set<std::string> keys;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i].Text;
    const std::size_t start = line.find_first_not_of(' ');
    if (line.size() != 56 || start == std::string::npos || read.Places[i] != line.substr(start))
      FUZZ_FAIL();
    if (!keys.insert(line.substr(0, 22)).second) FUZZ_FAIL();
    // Two decimals where they fit, one or none for long coordinates.
    const double lat = astro::LocationLatitude(line), lon = astro::LocationLongitude(line);
    bool near = false;
    for (const auto& p : places)
      near |= std::fabs(p.Latitude - lat) <= 0.51 && std::fabs(p.Longitude - lon) <= 0.51;
    if (!near) FUZZ_FAIL();
    for (const auto& [key, zone] : table)
      if (key == line.substr(0, 22)) {
        read.Zones[i] = zone;
        break;
      }
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (astro::LocationZone(read, app::OwnSpot{}, lines[i].Text) != lines[i].Zone) FUZZ_FAIL();
  return 0;
}
