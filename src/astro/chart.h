// The Solar/Lunar chart: sun and moon times and the feeding-time bars for a
// date and a location, paged by day and scrolled by hour.
#pragma once

#include <string>

#include "app/appstate.h"

namespace astro {

// Runs the chart for dateText (mm-dd-yyyy) at locationText until the user
// leaves it. The slot keys (Ctrl-Home, Ctrl-End) may change locationText.
// state gives the bar widths of the table file and the recent locations.
void SolarLunarChart(const app::AppState& state, const std::string& dateText,
                     std::string& locationText);

}  // namespace astro
