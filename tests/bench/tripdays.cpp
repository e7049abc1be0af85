// The month calendar's fished days: the first pass over a log of 50,000
// trips (38.5 MB, dates spread over about 14 years) beside `cat log >
// /dev/null` in the same run (goal: under 2x), and the kept result the next
// calendar over the unchanged log takes (goal: no read at all).
#include "records/tripdays.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dates.h"
#include "app/triprecord.h"
#include "measure.h"

namespace {

constexpr int TRIPS = 50000;

void WriteLog(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::int32_t first = app::DayNumber(1, 1, 2010);
  for (int i = 0; i < TRIPS; ++i) {
    app::TripRecord rec = app::NewTripRecord(app::Julian2Date(first + (i * 7919) % 5000));
    rec.SetText(app::TripField::Location, "Lake " + std::to_string(i % 97));
    rec.SetInt(app::TripField::FishCaught, std::int16_t(i % 25));
    out.write(reinterpret_cast<const char*>(rec.Bytes.data()), app::TRIP_RECORD_SIZE);
  }
}

// The log's times put `ago` seconds back: a log just written (0) is read
// afresh every time, one written an hour ago is kept.
void Touch(const std::string& path, int ago) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= ago;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void ReadFresh(const std::string& path) {
  Touch(path, 0);
  benchmark::DoNotOptimize(records::LogTripDays(path).Days.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string fresh = (dir / "FRESH.DBF").string(), settled = (dir / "OLD.DBF").string();
  WriteLog(fresh);
  WriteLog(settled);
  Touch(settled, 3600);
  const std::string cat = "cat '" + fresh + "' > /dev/null";

  Measure("cat of the 50,000-trip log", [&] { std::system(cat.c_str()); });
  Measure("fished days of the 50,000-trip log, read", [&] { ReadFresh(fresh); });
  records::LogTripDays(settled);
  Measure("fished days of the unchanged log, kept",
          [&] { benchmark::DoNotOptimize(records::LogTripDays(settled).Days.size()); });

  const double catMs = MedianMs([&] { std::system(cat.c_str()); });
  const double readMs = MedianMs([&] { ReadFresh(fresh); });
  records::LogTripDays(settled);
  const long passes = records::TripDaysPasses();
  const double keptMs = MedianMs([&] { records::LogTripDays(settled); });
  std::printf(
      "fished days %.2f ms, cat %.2f ms: %.2fx of cat (goal: under 2x); kept %.4f ms, "
      "%ld reads for 9 calls\n",
      readMs, catMs, readMs / catMs, keptMs, records::TripDaysPasses() - passes);
  fs::remove_all(dir);
}
