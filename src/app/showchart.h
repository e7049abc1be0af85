// The Solar/Lunar chart as the trip screens reach it. Trip records and the
// sun-and-moon screens sit side by side, so a trip screen that shows the chart
// on F10 is handed this function by the top of the program.
#pragma once

#include <string>

namespace app {

struct AppState;

// Runs the chart for dateText (mm-dd-yyyy) at locationText until the user
// leaves it; the chart may change locationText.
using ShowChart = void (*)(const AppState& state, const std::string& dateText,
                           std::string& locationText);

}  // namespace app
