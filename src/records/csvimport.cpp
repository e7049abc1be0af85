// "Import trips from CSV..." (File menu): reads a CSV file of trips, shows
// what it would add and what it refuses (with line numbers and reasons) and,
// when the user says yes, adds the good rows to the current log in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/csvcommands.h"
#include "records/listwindow.h"
#include "records/tripcsv.h"
#include "tui/tui.h"

namespace records {
namespace {

// A CSV file of more than this is not a trip list (50,000 trips with full
// comments come to about 40 MB).
constexpr off_t MOST_CSV_BYTES = 256L * 1024 * 1024;

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return tui::FileNameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool ReadWhole(int fd, std::string& bytes, std::string& error) {
  std::int64_t size = 0;
  tui::FileStatus s = tui::FileSize(fd, size);
  if (s && size > MOST_CSV_BYTES) {
    error = "too large for a list of trips";
    return false;
  }
  if (s) s = tui::ReadWhole(fd, bytes);
  if (!s) error = s.Why();
  return bool(s);
}

// The picker until the user chooses an existing file or leaves it.
bool ChooseImportFile(std::string& path) {
  for (;;) {
    std::string mask = "*.CSV";
    if (!app::PickFile(mask, "[ Import from CSV ]", CSV_IMPORT_HELP_TOPIC)) return false;
    path = mask;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    app::Beep();
    app::ShowMessage("Filename " + Quoted(ShortName(path)) + " does not exist!");
  }
}

std::vector<ListLine> SummaryLines(const TripImport& plan, const std::string& csvName,
                                   const std::string& logName) {
  std::vector<ListLine> lines;
  lines.push_back(TextLine("From " + csvName + " into " + logName, LIST_HEAD_ATTR));
  lines.push_back(TextLine());
  lines.push_back(ValueLine("Trips to add  :", 17, std::to_string(plan.Trips.size())));
  lines.push_back(ValueLine("Rows refused  :", 17, std::to_string(plan.Refused.size())));
  if (!plan.Notes.empty()) {
    lines.push_back(TextLine());
    for (const std::string& note : plan.Notes) lines.push_back(TextLine(note, LIST_WARN_ATTR));
  }
  if (!plan.Refused.empty()) {
    lines.push_back(TextLine());
    lines.push_back(TextLine("Refused rows (nothing of them is added):", LIST_HEAD_ATTR));
    for (const ImportRefusal& r : plan.Refused) {
      std::string text = "Line " + std::to_string(r.Line) + ": " + r.Reason;
      // A long reason goes on over the next lines rather than being cut.
      while (int(text.size()) > LIST_VIEW_COLS) {
        std::size_t cut = text.rfind(' ', std::size_t(LIST_VIEW_COLS));
        if (cut == std::string::npos || cut < 10) cut = std::size_t(LIST_VIEW_COLS);
        lines.push_back(TextLine(text.substr(0, cut), LIST_WARN_ATTR));
        text = "    " + text.substr(cut + (text[cut] == ' ' ? 1 : 0));
      }
      lines.push_back(TextLine(text, LIST_WARN_ATTR));
    }
  }
  return lines;
}

}  // namespace

AppendTripsResult AppendTrips(const std::string& logPath, const std::vector<app::TripRecord>& trips,
                              std::string& error, std::string& keptName) {
  keptName.clear();
  {
    // A log chosen as a new name does not exist yet: the import makes it.
    app::TripFile create;
    if (tui::FileStatus s = create.Open(logPath, true); !s) {
      error = s.Why();
      return AppendTripsResult::Failed;
    }
  }
  tui::FileLock lock;
  if (tui::FileStatus locked = tui::LockFile(logPath, lock); !locked) {
    if (locked.error == tui::FILE_BUSY) return AppendTripsResult::Busy;
    error = locked.Why();
    return AppendTripsResult::Failed;
  }
  std::string bytes;
  if (!ReadWhole(lock.fd, bytes, error)) return AppendTripsResult::Failed;
  std::size_t whole = bytes.size() / app::TRIP_RECORD_SIZE * app::TRIP_RECORD_SIZE;
  if (whole != bytes.size()) {
    // The bytes after the last whole trip are no trip; the new log would
    // lose them, so they are kept beside it first.
    app::TripFile file;
    tui::FileStatus s = file.Open(logPath);
    if (s) s = file.KeepExtraBytes(keptName);
    if (!s) {
      error = s.Why();
      return AppendTripsResult::Failed;
    }
    bytes.resize(whole);
  }
  bytes.reserve(whole + trips.size() * app::TRIP_RECORD_SIZE);
  for (const app::TripRecord& rec : trips)
    bytes.append(reinterpret_cast<const char*>(rec.data()), app::TRIP_RECORD_SIZE);
  tui::FileStatus replaced = tui::ReplaceFile(logPath, bytes, &lock);
  if (!replaced) error = replaced.Why();
  return replaced ? AppendTripsResult::Ok : AppendTripsResult::Failed;
}

void ImportTripsFromCsv(const app::AppState& state) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, false);
  if (!check.ok) return;
  std::string path;
  if (!ChooseImportFile(path)) return;
  std::string bytes, error;
  // A spreadsheet's export of decades of trips is tens of megabytes at most.
  constexpr std::size_t MAX_CSV_BYTES = 256u << 20;
  if (tui::FileStatus s = tui::ReadWhole(path, MAX_CSV_BYTES, bytes); !s) {
    app::Complain("Cannot read " + Quoted(ShortName(path)) + " (" + s.Why() + ")");
    return;
  }
  TripImport plan = DecodeTripsCsv(bytes);
  bytes.clear();
  if (!plan.Error.empty()) {
    app::Beep();
    app::ShowMessage(ShortName(path) + ": " + plan.Error + ". Nothing was added.");
    return;
  }
  std::vector<ListLine> lines = SummaryLines(plan, ShortName(path), check.shortName);
  if (plan.Trips.empty()) {
    app::Beep();
    ShowListWindow("Import trips from CSV", lines, "No trip to add", {{"Close", 'C', 'N'}},
                   CSV_IMPORT_HELP_TOPIC);
    return;
  }
  std::vector<ListButton> buttons = {
      {"Yes, add " + Plural(plan.Trips.size(), "trip", "trips"), 'Y', 'Y'},
      {"No", 'N', 'N'},
      {"Help", 'H', 'H', true}};
  auto help = [](int) { app::ShowHelpTopic(CSV_IMPORT_HELP_TOPIC); };
  if (ShowListWindow("Import trips from CSV", lines, "PgDn/PgUp = Page", buttons,
                     CSV_IMPORT_HELP_TOPIC, help) != 'Y')
    return;

  std::string kept;
  switch (AppendTrips(state.CurrentFile, plan.Trips, error, kept)) {
    case AppendTripsResult::Ok:
      break;
    case AppendTripsResult::Busy:
      app::Beep();
      app::ShowMessage(std::string(app::FILE_IN_USE_MESSAGE));
      return;
    case AppendTripsResult::Failed:
      app::Beep();
      app::ShowMessage("Cannot write " + Quoted(check.shortName) + " (" + error +
                       "): no trip was added");
      return;
  }
  std::string message =
      Plural(plan.Trips.size(), "trip", "trips") + " added to " + Quoted(check.shortName);
  if (!kept.empty())
    message += ". Bytes after its last whole trip are kept in " + Quoted(ShortName(kept));
  app::ShowMessage(message);
}

}  // namespace records
