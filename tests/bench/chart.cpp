// The Solar/Lunar chart: program time of a day step (Up to the redrawn
// chart), and the bytes the terminal gets for one day step, through the same
// encoder the terminal uses.
#include "astro/chart.h"

#include <cstdio>
#include <string>

#include "app/dialogs.h"
#include "app/tables.h"
#include "measure.h"
#include "terminal_bytes.h"
#include "tui/screen_term_output.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace screen = tui::screen;
namespace virt = tui::virt;

app::AppState state;
std::string location;

void StartToolkit() {
  virt::Reset();
  tui::InitWindowTables();
  tui::SetToolkitCapacities(tui::ToolkitCapacities{});
  tui::InitWindowManager();
  tui::InitForms();
}

// Opens the chart and leaves it as the script runs out.
void ChartOf(const std::string& date) {
  StartToolkit();
  try {
    astro::SolarLunarChart(state, date, location);
  } catch (const screen::ScriptExhausted&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string error;
  if (!app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  location = std::string(56, ' ');
  location.replace(0, 7, "Chicago");
  location.replace(20, 2, "IL");
  location.replace(32, 6, " 41.85");
  location.replace(47, 6, " 87.65");

  // 200 day steps in one opening of the chart; the opening itself is timed
  // apart so that it can be taken off.
  constexpr int STEPS = 200;
  Measure("chart: open, then Esc", [] {
    StartToolkit();
    virt::Key(virt::ESC);
    astro::SolarLunarChart(state, "06-21-1990", location);
  });
  Measure("chart: open, 200 x Up, Esc", [] {
    StartToolkit();
    for (int i = 0; i < STEPS; ++i) virt::ExtKey(virt::UP);
    virt::Key(virt::ESC);
    astro::SolarLunarChart(state, "06-21-1990", location);
  });

  // What a day step changes on the terminal: the chart of one day as shown,
  // then the next day's, encoded as the difference.
  tui::term::TerminalState shown;
  auto send = [&shown](const char* what) { SendToTerminal(what, shown); };
  ChartOf("06-21-1990");
  send("chart, first frame");
  ChartOf("06-22-1990");
  send("one day step (Up)");
  ChartOf("07-06-1990");
  send("two weeks (PgUp)");
  return 0;
}
