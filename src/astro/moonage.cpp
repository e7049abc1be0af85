/*
 * Turns a location text into a function giving the moon's age there on a date. The text is parsed
 * once, up front; each later call runs the full sun and moon computation and keeps just the age.
 */
#include "astro/moonage.h"

#include <cstdlib>

#include "astro/sunmoon.h"

namespace astro {
namespace {

struct Place {
  double latitude = 0, longitude = 0;
  std::string region;
};

bool ParsePlace(const std::string& location, Place& p) {
  if (location.size() < 38) return false;
  auto number = [&](std::size_t at, std::size_t width, double& v) {
    std::string text = location.substr(at, width);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end != text.c_str();
  };
  if (!number(32, 6, p.latitude) || !number(47, 6, p.longitude)) return false;
  p.region = location.substr(20, 2);
  return true;
}

}  // namespace

MoonAgeOfDate MoonAgeAt(const std::string& locationText) {
  Place place;
  if (!ParsePlace(locationText, place)) return {};
  // The place is captured by value, so the function stays valid after locationText is gone.
  return [place](int month, int day, int year) {
    return SunMoonTimes(place.latitude, place.longitude, month, day, year, place.region).Age;
  };
}

}  // namespace astro
