// "What worked" and the CSV round trip over a big log: ComputeWhatWorked on a
// generated log of 50,000 trips (38.5 MB; 40 lures, 25 colours, dates over
// 30 years so the moon is computed for some 11,000 days) beside
// `cat log > /dev/null` in the same run, with and without a location (goal:
// no visible pause, about a tenth of a second). Also the export of that log
// to CSV text and the import's reading and checking of it. Google Benchmark
// reports each case; the ratios are printed at the end.
#include "records/whatworked.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dates.h"
#include "app/triprecord.h"
#include "astro/moonage.h"
#include "measure.h"
#include "records/csvcommands.h"
#include "records/tripcsv.h"
#include "tui/screen_virtual.h"

namespace {

constexpr int TRIPS = 50000;
const std::string CHICAGO = "Chicago             IL          41.85          87.65";

void WriteLog(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < TRIPS; ++i) {
    app::TripRecord rec = app::NewTripRecord(app::Julian2Date(2440000 + (i * 7919) % 11000));
    rec.SetText(app::TripField::Location, "Lake " + std::to_string(i % 97));
    rec.SetText(app::TripField::BestLure,
                (i % 3 ? "Spinner " : "spinner") + std::to_string(i % 40));
    rec.SetText(app::TripField::BestColor, "Colour " + std::to_string(i % 25));
    rec.SetText(app::TripField::Species, i % 2 ? "Bass" : "Walleye");
    rec.SetText(app::TripField::WaterConditions, "Stained " + std::to_string(i % 7));
    rec.SetText(app::TripField::WeatherConditions, "Cloudy " + std::to_string(i % 5));
    rec.SetInt(app::TripField::FishCaught, std::int16_t(i % 25));
    rec.SetComments("A day on the water number " + std::to_string(i) +
                    ", with \"quotes\", commas and enough words to wrap onto a second line of "
                    "the comments box.");
    out.write(reinterpret_cast<const char*>(rec.Bytes.data()), app::TRIP_RECORD_SIZE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tui::virt::Reset();  // the toolkit's screen is the test backend's
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string log = (dir / "BIG.DBF").string();
  WriteLog(log);
  const std::string cat = "cat '" + log + "' > /dev/null";
  std::string csv;
  long trips = 0;
  records::TripLogCsv(log, csv, trips);

  Measure("cat of the 50,000-trip log", [&] { std::system(cat.c_str()); });
  Measure("What worked, no location",
          [&] { benchmark::DoNotOptimize(records::ComputeWhatWorked(log, {})); });
  Measure("What worked at Chicago (moon per date)", [&] {
    benchmark::DoNotOptimize(records::ComputeWhatWorked(log, astro::MoonAgeAt(CHICAGO)));
  });
  Measure("export of the log as CSV text", [&] {
    std::string text;
    long n = 0;
    benchmark::DoNotOptimize(records::TripLogCsv(log, text, n));
  });
  Measure("import: reading and checking that CSV",
          [&] { benchmark::DoNotOptimize(records::DecodeTripsCsv(csv)); });

  double catMs = MedianMs([&] { std::system(cat.c_str()); });
  double plainMs = MedianMs([&] { benchmark::DoNotOptimize(records::ComputeWhatWorked(log, {})); });
  double moonMs = MedianMs([&] {
    benchmark::DoNotOptimize(records::ComputeWhatWorked(log, astro::MoonAgeAt(CHICAGO)));
  });
  std::printf(
      "What worked %.1f ms without a location, %.1f ms with one; cat %.1f ms: "
      "%.1fx and %.1fx of cat (goal: no visible pause, about 100 ms)\n",
      plainMs, moonMs, catMs, plainMs / catMs, moonMs / catMs);
  std::printf("CSV of %ld trips: %.1f MB\n", trips, double(csv.size()) / 1e6);
  fs::remove_all(dir);
}
