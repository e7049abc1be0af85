// A club's log of decades: the whole-log commands at 100,000 and 1,000,000
// trips (77 MB and 770 MB), each run in a child process so that its peak
// memory is its own, beside `cp`, `cp` + `sync` and `cat` of the same files
// in the same run. Prints each figure (median of three runs), the ratio to
// its peer and the child's peak memory: all of it resident (VmHWM, which
// counts the log's pages mapped from the page cache) and the anonymous part
// (RssAnon sampled every millisecond: the program's own memory).
//
//   bench_million [TRIPS...]     default 100000 1000000
//
// The logs are made in a temporary directory and removed after.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/sortfile.h"
#include "app/triprecord.h"
#include "records/csvcommands.h"
#include "records/whatworked.h"
#include "tui/screen_virtual.h"

namespace {

namespace fs = std::filesystem;

struct Figure {
  double ms = 0;
  long peakKb = 0;  // VmHWM of the child
  long anonKb = 0;  // highest RssAnon seen
};

long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  return 0;
}

// Runs `prepare` (untimed) and `work` in a child; the time is the child's,
// sent back through a pipe.
Figure InChild(const std::function<void()>& prepare, const std::function<bool()>& work) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipeFd[0]);
    prepare();
    auto start = std::chrono::steady_clock::now();
    bool ok = work();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    long hwm = StatusKb(getpid(), "VmHWM:");
    double out[2] = {ok ? ms : -1, double(hwm)};
    if (write(pipeFd[1], out, sizeof out) != sizeof out) _exit(1);
    _exit(0);
  }
  close(pipeFd[1]);
  Figure f;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    f.anonKb = std::max(f.anonKb, StatusKb(child, "RssAnon:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  double in[2] = {-1, 0};
  if (read(pipeFd[0], in, sizeof in) != sizeof in) in[0] = -1;
  close(pipeFd[0]);
  f.ms = in[0];
  f.peakKb = long(in[1]);
  return f;
}

Figure Median(const std::function<void()>& prepare, const std::function<bool()>& work) {
  std::vector<Figure> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(InChild(prepare, work));
  std::sort(runs.begin(), runs.end(), [](const Figure& a, const Figure& b) { return a.ms < b.ms; });
  Figure m = runs[1];
  for (const Figure& r : runs) m.anonKb = std::max(m.anonKb, r.anonKb);
  return m;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

void Report(const char* what, const Figure& f, const char* peer, double peerMs, long trips) {
  // The memory goals are a base plus bytes a trip: what is left a trip over
  // 64 MB is shown beside the peak.
  double over = (f.anonKb / 1024.0 - 64) * 1048576.0 / double(trips);
  std::printf("  %-30s %8.1f ms %6.2f x %-8s peak %6.1f MB, own %6.1f MB (64 MB + %.0f B a trip)\n",
              what, f.ms, peerMs > 0 ? f.ms / peerMs : 0.0, peer, f.peakKb / 1024.0,
              f.anonKb / 1024.0, std::max(over, 0.0));
}

// Trips of random dates over 45 years, 40 lures, 25 colours, 10 values of
// fish caught, one tournament, and two lines of comments.
void WriteLog(const std::string& path, long trips) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::mt19937 rng{unsigned(trips)};
  for (long i = 0; i < trips; ++i) {
    char date[40];
    std::snprintf(date, sizeof date, "%02u-%02u-%04u", unsigned(1 + rng() % 12),
                  unsigned(1 + rng() % 28), unsigned(1980 + rng() % 45));
    app::TripRecord r = app::NewTripRecord(date);
    r.SetText(app::TripField::Location, "Lake " + std::to_string(rng() % 97));
    r.SetText(app::TripField::TournamentName, "Spring Bass Open");
    r.SetText(app::TripField::BestLure,
              (i % 3 ? "Spinner " : "spinner") + std::to_string(rng() % 40));
    r.SetText(app::TripField::BestColor, "Colour " + std::to_string(rng() % 25));
    r.SetText(app::TripField::Species, i % 2 ? "Bass" : "Walleye");
    r.SetText(app::TripField::WaterConditions, "Stained " + std::to_string(rng() % 7));
    r.SetText(app::TripField::WeatherConditions, "Cloudy " + std::to_string(rng() % 5));
    r.SetInt(app::TripField::FishCaught, std::int16_t(rng() % 10));
    r.SetSingle(app::TripField::WaterPh, float(rng() % 140) / 10.0f);
    r.SetDouble(app::TripField::LargestSize, double(rng() % 3000) / 100.0);
    r.SetComments("A day on the water number " + std::to_string(i) +
                  ", with \"quotes\", commas and enough words to wrap onto a second line of "
                  "the comments box.");
    out.write(reinterpret_cast<const char*>(r.Bytes.data()), app::TRIP_RECORD_SIZE);
  }
}

void RunSize(const fs::path& dir, long trips) {
  const std::string log = (dir / "BIG.DBF").string(), unsorted = (dir / "UNSORTED.DBF").string(),
                    copy = (dir / "COPY.DBF").string(), csv = (dir / "BIG.CSV").string(),
                    back = (dir / "BACK.DBF").string();
  WriteLog(unsorted, trips);
  Shell("cp '" + unsorted + "' '" + log + "'");
  std::printf("%ld trips (%.0f MB)\n", trips, double(fs::file_size(log)) / 1e6);
  auto none = [] {};
  Figure cp = Median(none, [&] { return Shell("cp '" + log + "' '" + copy + "'"); });
  Figure cpSync =
      Median(none, [&] { return Shell("cp '" + log + "' '" + copy + "' && sync '" + copy + "'"); });
  Figure cat = Median(none, [&] { return Shell("cat '" + log + "' > /dev/null"); });
  std::printf("  cp %.1f ms, cp + sync %.1f ms, cat %.1f ms\n", cp.ms, cpSync.ms, cat.ms);

  struct Key {
    const char* name;
    int offset, length, kind;
  } keys[] = {{"sort: random dates (key 1)", 0, 10, app::KIND_TEXT},
              {"sort: fish caught, 10 values", 280, 2, app::KIND_INT16},
              {"sort: tournament, all equal", 57, 58, app::KIND_TEXT}};
  for (const Key& k : keys) {
    auto restore = [&] { Shell("cp '" + unsorted + "' '" + log + "'"); };
    Figure f = Median(restore, [&] {
      std::string error;
      return app::RewriteTripLog(log, k.offset, k.length, k.kind, 1, 0, error) ==
             app::SortOutcome::Sorted;
    });
    Report(k.name, f, "cp+sync", cpSync.ms, trips);
  }
  // The sorted log from here on: the CSV commands and What worked read it.
  Figure exp = Median(none, [&] {
    long n = 0;
    bool read = true;
    auto fill = [&](int fd) { return records::WriteTripLogCsv(log, fd, n, nullptr, read); };
    return tui::ReplaceFileWith(csv, fill) && n == trips;
  });
  Report("CSV export", exp, "cat", cat.ms, trips);
  std::printf("  (the CSV: %.0f MB)\n", double(fs::file_size(csv)) / 1e6);
  auto empty = [&] { fs::remove(back); };
  Figure imp = Median(empty, [&] {
    records::ImportScan scan = records::ScanCsvForImport(csv, back, nullptr);
    std::string error, kept;
    return scan.Plan.TripCount == trips &&
           records::AppendScannedTrips(back, scan, error, kept) == records::AppendTripsResult::Ok;
  });
  Report("CSV import into an empty log", imp, "export", exp.ms, trips);
  Figure worked =
      Median(none, [&] { return records::ComputeWhatWorked(log, nullptr).Trips == trips; });
  Report("What worked, no spot", worked, "cat", cat.ms, trips);
  fs::remove(log), fs::remove(unsorted), fs::remove(copy), fs::remove(csv), fs::remove(back);
}

}  // namespace

int main(int argc, char** argv) {
  tui::virt::Reset();
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  fs::path dir = fs::temp_directory_path() / ("creelbox-million-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (long n : sizes) RunSize(dir, n);
  fs::remove_all(dir);
  return 0;
}
