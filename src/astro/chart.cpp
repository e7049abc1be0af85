#include "astro/chart.h"

#include "app/dialogs.h"

namespace astro {

void SolarLunarChart(const app::AppState&, const std::string&, std::string&) {
  app::ShowMessage("The Solar/Lunar chart is not available in this version.");
}

}  // namespace astro
