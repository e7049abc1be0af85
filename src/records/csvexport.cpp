// "Export trips to CSV..." (File menu): the current log as a CSV file that a
// spreadsheet opens, chosen with the file picker (a new name may be typed);
// an existing file is replaced only after the user says so, and then whole.
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/csvcommands.h"
#include "records/tripblocks.h"
#include "records/tripcsv.h"
#include "tui/tui.h"

namespace records {
namespace {

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return tui::FileNameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A typed name without an extension gets ".CSV": what the picker lists.
std::string WithCsvExtension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return hasExt ? path : path + ".CSV";
}

enum class Target { Missing, File, Other };
Target TargetKind(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Target::Missing;
  return S_ISREG(st.st_mode) ? Target::File : Target::Other;
}

// The picker until the user names a file to write or leaves it; true with
// the path when one is chosen (and, when it exists, may be replaced).
bool ChooseExportFile(std::string& path) {
  for (;;) {
    std::string mask = "*.CSV";
    if (!app::PickFile(mask, "[ Export to CSV ]", CSV_EXPORT_HELP_TOPIC)) return false;
    path = WithCsvExtension(mask);
    if (app::HasTripLogExtension(path)) {
      // A trip log written over with CSV text would be lost as a log.
      app::Beep();
      app::ShowMessage("A trip log (.DBF) cannot be the CSV file");
      continue;
    }
    Target kind = TargetKind(path);
    if (kind == Target::Missing) return true;
    if (kind == Target::Other) {
      app::Beep();
      app::ShowMessage(Quoted(ShortName(path)) + " is not a file that can be written");
      continue;
    }
    constexpr int NO = 2;  // Enter alone keeps the file
    int answer = tui::MessageBoxWithDefault(
        NO, 0, 0, 0x13, 0x1E, "File " + Quoted(ShortName(path)) + " exists. Replace it?", "Yes",
        "Y", "No", "N");
    if (answer == 1) return true;
  }
}

}  // namespace

bool TripLogCsv(const std::string& logPath, std::string& csv, long& trips,
                const std::vector<std::uint32_t>* places) {
  csv = TripCsvHeader();
  trips = 0;
  app::TripRecord rec;
  return ReadTripBlocks(logPath, places, [&](const std::uint8_t* records, std::size_t count) {
    csv.reserve(csv.size() + count * 300);
    for (std::size_t i = 0; i < count; ++i) {
      std::copy_n(records + i * app::TRIP_RECORD_SIZE, app::TRIP_RECORD_SIZE, rec.Bytes.begin());
      csv += TripCsvRow(rec);
      ++trips;
    }
  });
}

void ExportTripsToCsv(const app::AppState& state) { ExportTripsToCsv(state, nullptr); }

void ExportTripsToCsv(const app::AppState& state, const std::vector<std::uint32_t>* places) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  std::string path;
  if (!ChooseExportFile(path)) return;
  std::string csv;
  long trips = 0;
  if (!TripLogCsv(state.CurrentFile, csv, trips, places)) {
    app::Beep();
    app::ShowMessage("Data File " + Quoted(check.shortName) +
                     " could not be read to its end: nothing was written");
    return;
  }
  if (tui::FileStatus s = tui::ReplaceFile(path, csv); !s) {
    app::Complain("Cannot write " + Quoted(ShortName(path)) + " (" + s.Why() +
                  "): nothing was written");
    return;
  }
  app::ShowMessage(std::to_string(trips) + (trips == 1 ? " trip" : " trips") + " written to " +
                   Quoted(ShortName(path)));
}

}  // namespace records
