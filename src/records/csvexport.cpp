// "Export trips to CSV..." (File menu): the current log as a CSV file that a
// spreadsheet opens, chosen with the file picker (a new name may be typed);
// an existing file is replaced only after the user says so, and then whole.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <new>
#include <string>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/csvcommands.h"
#include "records/progress.h"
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

// The same file: a second name (a link) of it is no other file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return !a.empty() && !b.empty() && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// "DBFV1.OVL" to "DBFV18.OVL" by name, in any case: the program's own files
// (the phone book, the settings, the location list ...).
bool IsProgramFileName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name.size() > 8 && name.compare(0, 4, "DBFV") == 0 &&
         name.compare(name.size() - 4, 4, ".OVL") == 0;
}

// Why `path` cannot take the CSV: it is one of the files the program keeps
// (a trip log, the current log under another name, a DBFV*.OVL file), which
// CSV text would ruin. Empty when it may.
std::string RefusedTarget(const std::string& path, const app::AppState& state) {
  if (app::HasTripLogExtension(path)) return "A trip log (.DBF) cannot be the CSV file";
  if (SameFile(path, state.CurrentFile))
    return Quoted(ShortName(path)) + " is the current trip log and cannot be the CSV file";
  bool own = IsProgramFileName(path);
  for (const std::string& file :
       {state.ResourceFile, state.LocationFile, state.PhoneFile, state.HelpContext.FileName})
    own = own || SameFile(path, file);
  for (const std::string& file : state.DocumentFiles) own = own || SameFile(path, file);
  if (own)
    return Quoted(ShortName(path)) + " is one of Creelbox's own files and cannot be the CSV file";
  return {};
}

// The picker until the user names a file to write or leaves it; true with
// the path when one is chosen (and, when it exists, may be replaced).
bool ChooseExportFile(std::string& path, const app::AppState& state) {
  for (;;) {
    std::string mask = "*.CSV";
    if (!app::PickFile(mask, "[ Export to CSV ]", CSV_EXPORT_HELP_TOPIC)) return false;
    path = WithCsvExtension(mask);
    std::string refused = RefusedTarget(path, state);
    if (!refused.empty()) {
      app::Complain(refused);
      continue;
    }
    Target kind = TargetKind(path);
    if (kind == Target::Missing) return true;
    if (kind == Target::Other) {
      app::Complain(Quoted(ShortName(path)) + " is not a file that can be written");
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
    for (std::size_t i = 0; i < count; ++i) {
      std::copy_n(records + i * app::TRIP_RECORD_SIZE, app::TRIP_RECORD_SIZE, rec.Bytes.begin());
      AppendTripCsvRow(csv, rec);
      ++trips;
    }
  });
}

void ExportTripsToCsv(const app::AppState& state) { ExportTripsToCsv(state, nullptr); }

void ExportTripsToCsv(const app::AppState& state, const std::vector<std::uint32_t>* places) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  std::string path;
  if (!ChooseExportFile(path, state)) return;
  long trips = 0;
  bool logRead = true, enough = true;
  Progress progress = OpenProgress(places ? (long long)places->size() * app::TRIP_RECORD_SIZE
                                          : app::TripRecordCount(state.CurrentFile) *
                                                (long long)app::TRIP_RECORD_SIZE);
  auto fill = [&](int fd) {
    try {
      return WriteTripLogCsv(state.CurrentFile, fd, trips, places, logRead,
                             [&](long long done, long long) { ShowProgress(progress, done); });
    } catch (const std::bad_alloc&) {
      enough = false;
      return tui::FileFailed(ENOMEM);
    }
  };
  tui::FileStatus written = tui::ReplaceFileWith(path, fill);
  CloseProgress(progress);
  if (!logRead) {
    app::Complain("Data File " + Quoted(check.shortName) +
                  " could not be read to its end: nothing was written");
    return;
  }
  if (!written) {
    app::Complain("Cannot write " + Quoted(ShortName(path)) + " (" +
                  (enough ? written.Why() : std::string("not enough memory")) +
                  "): nothing was written");
    return;
  }
  app::ShowMessage(std::to_string(trips) + (trips == 1 ? " trip" : " trips") + " written to " +
                   Quoted(ShortName(path)));
}

}  // namespace records
