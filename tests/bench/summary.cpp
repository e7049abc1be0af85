// Totalling and browsing a big trip log: ComputeSummary over a generated log
// of 50,000 trips (38.5 MB) beside `cat log > /dev/null` in the same run
// (goal: under 2x), and the quick view opened and left, and opened, End and
// left, on that log (goal: no visible pause). Google Benchmark reports each
// case; the ratio is printed at the end.
#include "records/summary.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/triprecord.h"
#include "astro/chart.h"
#include "measure.h"
#include "records/quickview.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

constexpr int TRIPS = 50000;

void WriteLog(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < TRIPS; ++i) {
    app::TripRecord rec = app::NewTripRecord("06-15-2024");
    rec.SetText(app::TripField::Location, "Lake " + std::to_string(i % 97));
    rec.SetInt(app::TripField::FishCaught, std::int16_t(i % 25));
    rec.SetInt(app::TripField::CatchWeightLbs, std::int16_t(i % 30));
    rec.SetInt(app::TripField::CatchWeightOz, std::int16_t(i % 16));
    rec.SetInt(app::TripField::LargestWeightLbs, std::int16_t(i % 9));
    rec.SetInt(app::TripField::LargestWeightOz, std::int16_t(i % 16));
    rec.SetDouble(app::TripField::LargestSize, 10 + (i % 130) / 10.0);
    rec.SetInt(app::TripField::PlacePoints, std::int16_t(i % 50));
    rec.SetComments("A day on the water number " + std::to_string(i));
    out.write(reinterpret_cast<const char*>(rec.Bytes.data()), app::TRIP_RECORD_SIZE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string log = (dir / "BIG.DBF").string();
  WriteLog(log);
  const std::string cat = "cat '" + log + "' > /dev/null";

  Measure("cat of the 50,000-trip log", [&] { std::system(cat.c_str()); });
  Measure("ComputeSummary over the 50,000-trip log",
          [&] { benchmark::DoNotOptimize(records::ComputeSummary(log)); });

  tui::virt::ResetToolkit();
  app::AppState state;
  state.CurrentFile = log;
  state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
  state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  Measure("quick view opened on the 50,000-trip log and left", [&] {
    tui::virt::Key(tui::key::ESC);
    records::QuickFileView(state, astro::SolarLunarChart);
  });
  Measure("quick view opened, End, and left", [&] {
    tui::virt::ExtKey(tui::scan::END);
    tui::virt::Key(tui::key::ESC);
    records::QuickFileView(state, astro::SolarLunarChart);
  });

  double catMs = MedianMs([&] { std::system(cat.c_str()); });
  double sumMs = MedianMs([&] { benchmark::DoNotOptimize(records::ComputeSummary(log)); });
  std::printf("ComputeSummary %.2f ms, cat %.2f ms: %.2fx of cat (goal: under 2x)\n", sumMs, catMs,
              sumMs / catMs);
  fs::remove_all(dir);
}
