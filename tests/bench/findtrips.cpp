// Find trips over a big log: the filter's one pass over a generated log of
// 1,000,000 trips (770 MB) on a text condition (Location contains "fork")
// and on a text, a month and a number together, beside `cat log >
// /dev/null` in the same run (goal: at most 1.5x cat); and the trip list
// over all 1,000,000 trips: opening it and one PgDn, drawn on the virtual
// screen (goal: under 5 ms of program time). The ratios are printed at the
// end. Run by hand: bench_findtrips [--trips N].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/triprecord.h"
#include "measure.h"
#include "records/tripblocks.h"
#include "records/tripfilter.h"
#include "records/triplist.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

const char* const PLACES[] = {"Lake Fork", "Toledo Bend", "Sam Rayburn", "Lake Fork Marina",
                              "Caddo Lake"};

void WriteLog(const std::string& path, long trips) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> block;
  for (long i = 0; i < trips; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "%02ld-%02ld-%04ld", i % 12 + 1, i % 28 + 1, 1990 + i % 30);
    app::TripRecord rec = app::NewTripRecord(date);
    rec.SetText(app::TripField::Location, PLACES[i % 5]);
    rec.SetText(app::TripField::Species, i % 2 ? "Largemouth" : "Crappie");
    rec.SetText(app::TripField::BestLure, "Spinner " + std::to_string(i % 40));
    rec.SetInt(app::TripField::FishCaught, std::int16_t(i % 25));
    block.insert(block.end(), rec.Bytes.begin(), rec.Bytes.end());
    if (block.size() >= (1u << 22)) {
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
      block.clear();
    }
  }
  out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
}

records::PreparedFilter Prepare(const std::vector<records::FilterCondition>& conditions) {
  records::PreparedFilter filter;
  std::string message;
  if (!records::PrepareFilter(conditions, filter, message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
  }
  return filter;
}

// The list opened on every trip, one PgDn, then left; the milliseconds of
// the list alone (the toolkit's reset before it is not counted).
double OpenListAndPage(const app::AppState& state, const std::vector<std::uint32_t>& all) {
  tui::virt::ResetToolkit();
  tui::virt::ExtKey(tui::virt::PGDN);
  tui::virt::Key(tui::virt::ESC);
  auto start = std::chrono::steady_clock::now();
  records::TripList(state, all, std::int64_t(all.size()), {});
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  long trips = 1000000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--trips") == 0) trips = std::atol(argv[i + 1]);
  benchmark::Initialize(&argc, argv);
  tui::virt::Reset();
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string log = (dir / "BIG.DBF").string();
  WriteLog(log, trips);
  const std::string cat = "cat '" + log + "' > /dev/null";
  using records::FilterTest;
  using F = app::TripField;
  const records::PreparedFilter text = Prepare({{F::Location, FilterTest::Contains, "fork", ""}});
  const records::PreparedFilter three = Prepare({{F::Location, FilterTest::Contains, "fork", ""},
                                                 {F::TripDate, FilterTest::MonthIs, "June", ""},
                                                 {F::FishCaught, FilterTest::Range, "5", "20"}});
  app::AppState state;
  state.CurrentFile = log;
  std::vector<std::uint32_t> all(static_cast<std::size_t>(trips));
  std::iota(all.begin(), all.end(), 0u);

  Measure("cat of the log", [&] { std::system(cat.c_str()); });
  Measure("Find trips: Location contains \"fork\"",
          [&] { benchmark::DoNotOptimize(records::FindTrips(log, text)); });
  Measure("Find trips: Lake Fork in June, 5 to 20 fish",
          [&] { benchmark::DoNotOptimize(records::FindTrips(log, three)); });

  const double catMs = MedianMs([&] { std::system(cat.c_str()); });
  const double readMs = MedianMs([&] {
    std::size_t n = 0;
    records::ReadTripBlocks(log, [&](const std::uint8_t*, std::size_t count) { n += count; });
    benchmark::DoNotOptimize(n);
  });
  const double textMs = MedianMs([&] { benchmark::DoNotOptimize(records::FindTrips(log, text)); });
  const double threeMs =
      MedianMs([&] { benchmark::DoNotOptimize(records::FindTrips(log, three)); });
  std::vector<double> listRuns;
  for (int i = 0; i < 21; ++i) listRuns.push_back(OpenListAndPage(state, all));
  std::sort(listRuns.begin(), listRuns.end());
  const double listMs = listRuns[listRuns.size() / 2];
  const std::size_t found = records::FindTrips(log, text).Places.size();
  std::printf(
      "%ld trips, %zu found on the text condition: %.1f ms, cat %.1f ms: %.2fx of cat "
      "(goal: at most 1.5x); three conditions %.1f ms: %.2fx of cat\n",
      trips, found, textMs, catMs, textMs / catMs, threeMs, threeMs / catMs);
  std::printf("reading the log in blocks alone: %.1f ms, %.2fx of cat\n", readMs, readMs / catMs);
  std::printf("trip list over %ld trips, open and PgDn: %.2f ms (goal: under 5 ms)\n", trips,
              listMs);
  fs::remove_all(dir);
}
