// "Import trips from CSV..." (File menu): reads a CSV file of trips, shows
// what it would add and what it refuses (with line numbers and reasons) and,
// when the user says yes, adds the good rows to the current log in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/directfile.h"
#include "app/workers.h"
#include "records/csvcommands.h"
#include "records/listwindow.h"
#include "records/progress.h"
#include "records/tripcsv.h"
#include "tui/tui.h"

namespace records {
namespace {

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return tui::FileNameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The picker until the user chooses an existing file or leaves it.
bool ChooseImportFile(std::string& path) {
  for (;;) {
    std::string mask = "*.CSV";
    if (!app::PickFile(mask, "[ Import from CSV ]", CSV_IMPORT_HELP_TOPIC)) return false;
    path = mask;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    app::Complain("Filename " + Quoted(ShortName(path)) + " does not exist!");
  }
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::size_t CSV_BLOCK = 1 << 20;
constexpr std::size_t STAGE_RECORDS = 4096;  // about 3 MB a write

// The good trips staged past the page cache in aligned blocks (the staged
// file is synced once and, into an empty log, becomes the log itself): one
// block is filled while the other is written by a thread of its own.
class StagedTrips {
 public:
  explicit StagedTrips(int fd) : file_(fd) {
    try {
      writer_ = app::StartWorker([this] { Write(); });
    } catch (const std::system_error&) {
    }
  }
  ~StagedTrips() {
    {
      std::lock_guard<std::mutex> held(lock_);
      quit_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
  }
  StagedTrips(const StagedTrips&) = delete;
  StagedTrips& operator=(const StagedTrips&) = delete;
  bool Put(const app::TripRecord& trip) {
    if (used_ == BLOCK_BYTES && !Hand()) return false;
    std::memcpy(blocks_[filling_].bytes + used_, trip.data(), app::TRIP_RECORD_SIZE);
    used_ += app::TRIP_RECORD_SIZE;
    return true;
  }
  // Writes what is left and ends the direct writes; the first failure.
  tui::FileStatus Finish() {
    Hand();
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [this] { return !pending_; });
    file_.EndDirect();
    return status_;
  }

 private:
  static constexpr std::size_t BLOCK_BYTES = STAGE_RECORDS * app::TRIP_RECORD_SIZE;
  // The block filled goes to the writer (or is written here without one).
  bool Hand() {
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [this] { return !pending_; });
    if (!status_ || used_ == 0) return bool(status_);
    pendingBlock_ = filling_, pendingSize_ = used_, pendingAt_ = at_;
    at_ += std::int64_t(used_);
    used_ = 0;
    filling_ ^= 1;
    if (!writer_.joinable()) {
      status_ = file_.Write(blocks_[pendingBlock_].bytes, pendingSize_, pendingAt_);
      return bool(status_);
    }
    pending_ = true;
    changed_.notify_all();
    return true;
  }
  void Write() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
      changed_.wait(held, [this] { return quit_ || pending_; });
      if (!pending_) return;
      held.unlock();
      tui::FileStatus s = file_.Write(blocks_[pendingBlock_].bytes, pendingSize_, pendingAt_);
      held.lock();
      if (!s) status_ = s;
      pending_ = false;
      changed_.notify_all();
    }
  }
  app::DirectFile file_;
  app::AlignedBlock blocks_[2] = {app::AlignedBlock(BLOCK_BYTES), app::AlignedBlock(BLOCK_BYTES)};
  int filling_ = 0;
  std::size_t used_ = 0;  // bytes in the block being filled
  std::int64_t at_ = 0;   // where it goes
  std::mutex lock_;
  std::condition_variable changed_;
  bool pending_ = false, quit_ = false;
  int pendingBlock_ = 0;
  std::size_t pendingSize_ = 0;
  std::int64_t pendingAt_ = 0;
  tui::FileStatus status_;
  std::thread writer_;  // last: it starts once the rest is made
};

long long FileBytes(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
}

std::vector<ListLine> SummaryLines(const TripImport& plan, const std::string& csvName,
                                   const std::string& logName) {
  std::vector<ListLine> lines;
  // Long names share the line, each shortened with a mark.
  const int nameRoom = (LIST_TEXT_COLS - int(std::string("From  into ").size())) / 2;
  lines.push_back(TextLine(
      "From " + tui::FitName(csvName, nameRoom) + " into " + tui::FitName(logName, nameRoom),
      LIST_HEAD_ATTR));
  lines.push_back(TextLine());
  lines.push_back(ValueLine("Trips to add  :", 17, std::to_string(plan.TripCount)));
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
      while (int(text.size()) > LIST_TEXT_COLS) {
        std::size_t cut = text.rfind(' ', std::size_t(LIST_TEXT_COLS));
        if (cut == std::string::npos || cut < 10) cut = std::size_t(LIST_TEXT_COLS);
        lines.push_back(TextLine(text.substr(0, cut), LIST_WARN_ATTR));
        text = "    " + text.substr(cut + (text[cut] == ' ' ? 1 : 0));
      }
      lines.push_back(TextLine(text, LIST_WARN_ATTR));
    }
  }
  return lines;
}

}  // namespace

namespace {

// Creates the log when it is not there yet (a log chosen as a new name: the
// import makes it) and takes its lock; its size in `size`.
AppendTripsResult LockLog(const std::string& logPath, tui::FileLock& lock, std::int64_t& size,
                          std::string& error) {
  {
    app::TripFile create;
    if (tui::FileStatus s = create.Open(logPath, true); !s) {
      error = s.Why();
      return AppendTripsResult::Failed;
    }
  }
  if (tui::FileStatus locked = tui::LockFile(logPath, lock); !locked) {
    if (locked.error == tui::FILE_BUSY) return AppendTripsResult::Busy;
    error = locked.Why();
    return AppendTripsResult::Failed;
  }
  if (tui::FileStatus s = tui::FileSize(lock.fd, size); !s) {
    error = s.Why();
    return AppendTripsResult::Failed;
  }
  return AppendTripsResult::Ok;
}

// AppendTripsWith once the log of `size` bytes is locked.
AppendTripsResult AppendLocked(const std::string& logPath, tui::FileLock& lock, std::int64_t size,
                               const std::function<tui::FileStatus(int fd)>& trips,
                               std::string& error, std::string& keptName) {
  const std::int64_t whole = size / app::TRIP_RECORD_SIZE * app::TRIP_RECORD_SIZE;
  if (whole != size) {
    // The bytes after the last whole trip are no trip; the new log would
    // lose them, so they are kept beside it first.
    app::TripFile file;
    tui::FileStatus s = file.Open(logPath);
    if (s) s = file.KeepExtraBytes(keptName);
    if (!s) {
      error = s.Why();
      return AppendTripsResult::Failed;
    }
  }
  // The log's trips and then the new ones, streamed into the new file.
  auto fill = [&](int out) {
    tui::FileStatus s = tui::CopyRange(lock.fd, 0, whole, out);
    return s ? trips(out) : s;
  };
  tui::FileStatus replaced = tui::ReplaceFileWith(logPath, fill, &lock);
  if (!replaced) error = replaced.Why();
  return replaced ? AppendTripsResult::Ok : AppendTripsResult::Failed;
}

}  // namespace

AppendTripsResult AppendTripsWith(const std::string& logPath,
                                  const std::function<tui::FileStatus(int fd)>& trips,
                                  std::string& error, std::string& keptName) {
  keptName.clear();
  tui::FileLock lock;
  std::int64_t size = 0;
  if (AppendTripsResult r = LockLog(logPath, lock, size, error); r != AppendTripsResult::Ok)
    return r;
  return AppendLocked(logPath, lock, size, trips, error, keptName);
}

AppendTripsResult AppendTrips(const std::string& logPath, const std::vector<app::TripRecord>& trips,
                              std::string& error, std::string& keptName) {
  auto fill = [&trips](int out) {
    for (const app::TripRecord& rec : trips)
      if (tui::FileStatus s = tui::WriteNext(out, rec.data(), app::TRIP_RECORD_SIZE); !s) return s;
    return tui::FileOk();
  };
  return AppendTripsWith(logPath, fill, error, keptName);
}

ImportScan ScanCsvForImport(const std::string& csvPath, const std::string& logPath,
                            const std::function<void(long long done, long long total)>& progress) {
  ImportScan scan;
  int csv = -1;
  if (tui::FileStatus s = tui::OpenFile(csvPath, O_RDONLY, csv); !s) {
    scan.ReadError = s.Why();
    return scan;
  }
  std::int64_t size = 0;
  tui::FileSize(csv, size);
  if (tui::FileStatus s = tui::OpenScratchFile(DirectoryOf(logPath), scan.Scratch); !s) {
    tui::CloseFile(csv);
    scan.WriteError = s.Why();
    return scan;
  }
  StagedTrips staged(scan.Scratch);
  TripCsvDecoder decoder([&staged](const app::TripRecord& trip, long) { return staged.Put(trip); });
  std::string block(CSV_BLOCK, '\0');
  long long done = 0;
  for (;;) {
    std::size_t got = 0;
    if (tui::FileStatus s = tui::ReadNext(csv, block.data(), block.size(), got); !s) {
      scan.ReadError = s.Why();
      break;
    }
    if (got == 0 || !decoder.Feed(std::string_view(block.data(), got))) break;
    done += (long long)got;
    if (progress) progress(done, size);
  }
  tui::CloseFile(csv);
  scan.Plan = decoder.Finish();
  if (tui::FileStatus s = staged.Finish(); !s) scan.WriteError = s.Why();
  return scan;
}

AppendTripsResult AppendScannedTrips(const std::string& logPath, const ImportScan& scan,
                                     std::string& error, std::string& keptName) {
  keptName.clear();
  tui::FileLock lock;
  std::int64_t size = 0;
  if (AppendTripsResult r = LockLog(logPath, lock, size, error); r != AppendTripsResult::Ok)
    return r;
  const std::int64_t staged = std::int64_t(scan.Plan.TripCount) * app::TRIP_RECORD_SIZE;
  std::int64_t stagedSize = -1;
  // An empty log loses nothing when the staged trips become the log as they
  // are: no copy of them. Where the staged file cannot be named beside the
  // log (another file system), they are copied after all.
  if (size == 0 && tui::FileSize(scan.Scratch, stagedSize) && stagedSize == staged &&
      tui::ReplaceFileWithStaged(logPath, scan.Scratch, &lock))
    return AppendTripsResult::Ok;
  auto fill = [&scan, staged](int out) { return tui::CopyRange(scan.Scratch, 0, staged, out); };
  return AppendLocked(logPath, lock, size, fill, error, keptName);
}

ImportScan& ImportScan::operator=(ImportScan&& other) noexcept {
  if (this != &other) {
    tui::CloseFile(Scratch);
    Plan = std::move(other.Plan);
    Scratch = other.Scratch;
    other.Scratch = -1;
    ReadError = std::move(other.ReadError);
    WriteError = std::move(other.WriteError);
  }
  return *this;
}

ImportScan::~ImportScan() { tui::CloseFile(Scratch); }

void ImportTripsFromCsv(const app::AppState& state) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, false);
  if (!check.ok) return;
  std::string path;
  if (!ChooseImportFile(path)) return;
  std::string error;
  ImportScan scan;
  Progress progress;
  try {
    progress = OpenProgress(FileBytes(path));
    scan = ScanCsvForImport(path, state.CurrentFile, [&progress](long long done, long long) {
      ShowProgress(progress, done);
    });
    CloseProgress(progress);
  } catch (const std::bad_alloc&) {
    CloseProgress(progress);
    app::Complain("Not enough memory to read " + Quoted(ShortName(path)) + ". Nothing was added.");
    return;
  }
  if (!scan.ReadError.empty()) {
    app::Complain("Cannot read " + Quoted(ShortName(path)) + " (" + scan.ReadError +
                  "). Nothing was added.");
    return;
  }
  if (!scan.WriteError.empty()) {
    app::Complain("Cannot stage the trips beside " + Quoted(check.shortName) + " (" +
                  scan.WriteError + "). Nothing was added.");
    return;
  }
  const TripImport& plan = scan.Plan;
  if (!plan.Error.empty()) {
    app::Complain(ShortName(path) + ": " + plan.Error + ". Nothing was added.");
    return;
  }
  std::vector<ListLine> lines = SummaryLines(plan, ShortName(path), check.shortName);
  if (plan.TripCount == 0) {
    app::Beep();
    ShowListWindow("Import trips from CSV", lines, "No trip to add", {{"Close", 'C', 'N'}},
                   CSV_IMPORT_HELP_TOPIC);
    return;
  }
  std::vector<ListButton> buttons = {
      {"Yes, add " + Plural(std::size_t(plan.TripCount), "trip", "trips"), 'Y', 'Y'},
      {"No", 'N', 'N'},
      {"Help", 'H', 'H', true}};
  auto help = [](int) { app::ShowHelpTopic(CSV_IMPORT_HELP_TOPIC); };
  if (ShowListWindow("Import trips from CSV", lines, "PgDn/PgUp = Page", buttons,
                     CSV_IMPORT_HELP_TOPIC, help) != 'Y')
    return;

  std::string kept;
  switch (AppendScannedTrips(state.CurrentFile, scan, error, kept)) {
    case AppendTripsResult::Ok:
      break;
    case AppendTripsResult::Busy:
      app::Complain(std::string(app::FILE_IN_USE_MESSAGE));
      return;
    case AppendTripsResult::Failed:
      app::Complain("Cannot write " + Quoted(check.shortName) + " (" + error +
                    "): no trip was added");
      return;
  }
  std::string message =
      Plural(std::size_t(plan.TripCount), "trip", "trips") + " added to " + Quoted(check.shortName);
  if (!kept.empty())
    message += ". Bytes after its last whole trip are kept in " + Quoted(ShortName(kept));
  app::ShowMessage(message);
}

}  // namespace records
