// The own spot from outside: what the dialog's four fields hold, the file
// that keeps its zone beside the settings (DBFV18.TZ), the zone names of the
// tz database and its list of names (tzdata.zi), over a location list of any
// bytes. The input is six parts cut at zero bytes: name, latitude,
// longitude, zone, the DBFV18.TZ bytes, the tzdata.zi bytes; the rest is the
// location list.
//
// A zone taken is a file in the zone format below the zone directory, named
// as typed but for letter case, and taken again as it is. A spot taken is a
// location text of the list's layout with the own-spot mark, its name and
// coordinates, whose zone is its own; saved with the settings it comes back
// with that zone. A refused spot names the field to correct.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"
#include "astro/location.h"
#include "astro/ownspot.h"
#include "astro/placezone.h"
#include "astro/zoneclock.h"
#include "fuzz_util.h"
#include "tui/tui_bytes.h"
#include "tui/tui_keys.h"

namespace {

std::string scratch, zoneDir;

// A zone directory of its own: a few zones of the system's tz database, a
// file that is not in the zone format and a folder.
void MakeZoneDirectory(const std::string& dir) {
  zoneDir = dir + "/zoneinfo";
  const char* zones[] = {"America/Chicago", "America/Detroit", "America/Indiana/Indianapolis",
                         "Pacific/Honolulu", "UTC"};
  for (const char* zone : zones) {
    std::string from = std::string("/usr/share/zoneinfo/") + zone, to = zoneDir + "/" + zone;
    const std::string command =
        "mkdir -p \"$(dirname '" + to + "')\" && cp '" + from + "' '" + to + "'";
    if (std::system(command.c_str()) != 0) std::abort();
  }
  fuzz::WriteBytes(zoneDir + "/America/NotAZone", "# not in the zone format\n");
  setenv("TZDIR", zoneDir.c_str(), 1);
}

// What a form field can hold: typed characters only.
std::string Typed(std::string_view bytes) {
  std::string text;
  for (char c : bytes)
    if (tui::key::Typable(std::uint8_t(c))) text += c;
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsZoneFile(const std::string& zone) {
  std::FILE* f = std::fopen((zoneDir + "/" + zone).c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  const bool zoneFormat = std::fread(magic, 1, 4, f) == 4 && std::string_view(magic, 4) == "TZif";
  std::fclose(f);
  return zoneFormat;
}

// A zone KnownZone took.
void CheckTakenZone(const std::string& zone) {
  if (zone.empty() || zone.size() > 64 || zone[0] == '/' || zone.find("..") != std::string::npos)
    FUZZ_FAIL();
  if (!IsZoneFile(zone) || astro::KnownZone(zone) != zone) FUZZ_FAIL();
}

void CheckZoneName(std::string_view typed) {
  const std::string zone = astro::KnownZone(typed);
  if (zone.empty()) return;
  if (!SameLetters(zone, typed)) FUZZ_FAIL();
  CheckTakenZone(zone);
}

// The zone file as the settings' directory holds it, read at start-up for
// the current location its line names.
void CheckSavedZone(std::string_view file) {
  fuzz::WriteBytes(astro::OWN_SPOT_ZONE_FILE, file);
  app::AppState state;
  state.CurrentLocation = tui::TrimRight(file.substr(0, file.find('\t')));
  astro::ReadOwnSpotZone(state);
  if (state.OwnSpot.Zone.empty()) return;
  if (!astro::IsOwnSpot(state.CurrentLocation) || state.OwnSpot.Location != state.CurrentLocation)
    FUZZ_FAIL();
  CheckTakenZone(state.OwnSpot.Zone);
}

void CheckSpot(const astro::OwnSpotInput& input, const astro::PlaceZones& places) {
  astro::OwnSpotChoice spot;
  int field = -1;
  const std::string problem = astro::CheckOwnSpot(input, places, spot, field);
  if (!problem.empty()) {
    if (field < 1 || field > 4) FUZZ_FAIL();
    return;
  }
  if (field != 0 || spot.Location.size() != 56 || !astro::IsOwnSpot(spot.Location)) FUZZ_FAIL();
  if (tui::Trim(spot.Location.substr(0, 20)) != tui::Trim(input.Name)) FUZZ_FAIL();
  const double lat = std::strtod(tui::Trim(input.Latitude).c_str(), nullptr);
  const double lon = std::strtod(tui::Trim(input.Longitude).c_str(), nullptr);
  if (std::fabs(astro::LocationLatitude(spot.Location) - lat) > 0.051 ||
      std::fabs(astro::LocationLongitude(spot.Location) - lon) > 0.051)
    FUZZ_FAIL();
  CheckTakenZone(spot.Zone);
  if (astro::LocationZone(places, app::OwnSpot{spot.Location, spot.Zone}, spot.Location) !=
      spot.Zone)
    FUZZ_FAIL();
  // Chosen, saved with the settings, and read back at the next start.
  app::AppState state;
  astro::SetCurrentLocation(state, spot.Location);
  state.OwnSpot = {state.CurrentLocation, spot.Zone};
  if (!astro::SaveOwnSpotZone(state)) FUZZ_FAIL();
  app::AppState next;
  next.CurrentLocation = state.CurrentLocation;
  astro::ReadOwnSpotZone(next);
  if (next.OwnSpot.Zone != spot.Zone || next.OwnSpot.Location != state.CurrentLocation) FUZZ_FAIL();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz::ScratchDir("ownspot");
  MakeZoneDirectory(scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto parts = fuzz::Split(bytes, '\0', 7);
  parts.resize(7);
  fuzz::WriteBytes(zoneDir + "/tzdata.zi", parts[5]);
  const astro::OwnSpotInput input{Typed(parts[0]), Typed(parts[1]), Typed(parts[2]),
                                  Typed(parts[3])};
  astro::PlaceZones places;
  places.Places = astro::ParseLocationList(parts[6]);
  const char* zones[] = {"America/Chicago", "", "america/detroit", "Bogus/Zone", "../UTC"};
  for (std::size_t i = 0; i < places.Places.size(); ++i) places.Zones.push_back(zones[i % 5]);

  // The zone file lies beside the settings, in the current directory.
  const fuzz::InDirectory here(scratch);
  CheckZoneName(parts[3]);
  CheckZoneName(input.Zone);
  CheckSavedZone(parts[4]);
  CheckSpot(input, places);
  return 0;
}
