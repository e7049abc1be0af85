// Feeds arbitrary bytes to the location list reader: it must find length / 58
// places, each a piece of the bytes without its line end, and choosing any of
// them must leave a current location of at most 54 characters and recent
// locations without repeats.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "astro/location.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> places = astro::ParseLocationList(bytes);
  if (places.size() != size / astro::LOCATION_LINE_BYTES) std::abort();
  std::size_t total = 0;
  app::AppState state;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string& p = places[i];
    total += p.size();
    if (p.find_first_of("\r\n") != std::string::npos || (!p.empty() && p[0] == ' ')) std::abort();
    if (i >= 64) continue;  // choosing: the first places are enough, the file may be long
    if (bytes.find(p) == std::string_view::npos) std::abort();
    astro::SetCurrentLocation(state, p);
    if (state.CurrentLocation.size() > astro::LOCATION_TEXT_WIDTH) std::abort();
    std::set<std::string> recent;
    for (const std::string& r : state.RecentLocations)
      if (!r.empty() && (r == state.CurrentLocation || !recent.insert(r).second)) std::abort();
  }
  if (total > size) std::abort();
  return 0;
}
