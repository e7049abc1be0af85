// Sorting a 50,000-trip log (38.5 MB) end to end - read, sort, write beside,
// flush, rename - beside `cp` of the same file in the same run, for random
// dates (key 1), fish caught (key 15, ten values) and a key that is equal in
// every record (key 3, one tournament). The log is put back unsorted before
// each sort, outside the timing. Prints the ratios to cp at the end.
#include "app/sortfile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/triprecord.h"
#include "tui/screen_virtual.h"

namespace {

namespace fs = std::filesystem;
constexpr int TRIPS = 50000;

fs::path dir;
std::string original, logPath, copy;

void WriteLog() {
  std::ofstream out(logPath, std::ios::binary | std::ios::trunc);
  out.write(original.data(), std::streamsize(original.size()));
}

std::map<std::string, double> seconds;

void Cp(benchmark::State& state) {
  std::string command = "cp '" + logPath + "' '" + copy + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
}

// The same copy made durable, as the sort's new file is: cp, then the copy
// flushed to the disk.
void CpSync(benchmark::State& state) {
  std::string command = "cp '" + logPath + "' '" + copy + "' && sync '" + copy + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
}

void Sort(benchmark::State& state, int offset, int length, int kind) {
  for (auto _ : state) {
    state.PauseTiming();
    WriteLog();
    state.ResumeTiming();
    std::string error;
    if (app::RewriteTripLog(logPath, offset, length, kind, 1, 0, error) != app::SortOutcome::Sorted)
      state.SkipWithError(error.c_str());
  }
}

void InMemory(benchmark::State& state, int offset, int length, int kind) {
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = original;
    state.ResumeTiming();
    app::SortRecords(reinterpret_cast<std::uint8_t*>(bytes.data()), TRIPS, app::TRIP_RECORD_SIZE,
                     offset, length, kind);
  }
}

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tui::virt::Reset();  // the rewrite draws nothing, but the core links the screen layer
  dir = fs::temp_directory_path() / ("creelbox-sortbench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  logPath = (dir / "BIG.DBF").string();
  copy = (dir / "COPY.DBF").string();

  std::mt19937 rng(50000);
  for (int i = 0; i < TRIPS; ++i) {
    char date[32];
    std::snprintf(date, sizeof date, "%02u-%02u-%04u", unsigned(1 + rng() % 12),
                  unsigned(1 + rng() % 28), unsigned(1980 + rng() % 45));
    app::TripRecord r = app::NewTripRecord(date);
    r.SetInt(app::TripField::FishCaught, std::int16_t(rng() % 10));
    r.SetText(app::TripField::TournamentName, "Spring Bass Open");
    r.SetText(app::TripField::Location, "Lake Fork, north arm");
    original.append(reinterpret_cast<const char*>(r.Bytes.data()), r.Bytes.size());
  }
  WriteLog();

  const int date = app::KIND_TEXT, fish = app::KIND_INT16;
  benchmark::RegisterBenchmark("cp of the log", Cp)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("cp and sync of the copy", CpSync)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sort log: random dates", Sort, 0, 10, date)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sort log: fish caught", Sort, 280, 2, fish)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sort log: all equal", Sort, 57, 58, app::KIND_TEXT)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("in memory: random dates", InMemory, 0, 10, date)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("in memory: fish caught", InMemory, 280, 2, fish)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("in memory: all equal", InMemory, 57, 58, app::KIND_TEXT)
      ->Unit(benchmark::kMillisecond);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  double cp = seconds["cp of the log"], cpSync = seconds["cp and sync of the copy"];
  if (cp > 0 && cpSync > 0)
    for (const auto& [name, s] : seconds)
      if (name.rfind("cp", 0) != 0)
        std::printf("%-28s %6.2f x cp %6.2f x cp and sync\n", name.c_str(), s / cp, s / cpSync);
  fs::remove_all(dir);
  return 0;
}
