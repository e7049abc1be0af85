// The moon's age on a trip's date at a chosen place, as What worked groups
// trips by the moon's quarter.
#pragma once

#include <functional>
#include <string>

namespace astro {

// The moon's mean age in days on month/day/year at the place of a location
// text (latitude at characters 33-38, longitude at 48-53, region at 21-22).
using MoonAgeOfDate = std::function<double(int month, int day, int year)>;

// The moon's age at the place of locationText; empty when the text names no
// place (no location chosen, or its numbers unreadable).
MoonAgeOfDate MoonAgeAt(const std::string& locationText);

}  // namespace astro
