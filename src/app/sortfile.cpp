// The sort command: the sort panel, and the rewrite of a whole trip log that
// also completes a delete of the edit form.
#include "app/sortfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/appstate.h"
#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/filesafe.h"
#include "app/triprecord.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {

namespace {

constexpr int SORT_PANEL = 52;  // screen of the help library
constexpr int SORT_FORM = 6;    // its two fields in the resource file
constexpr int SORT_KEYS = 25;
constexpr int DATE_WIDTH = 10;

// The whole file in one buffer, left uninitialised before the read (a log
// can be tens of megabytes). False with `error` when it cannot be read.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};
bool ReadWhole(int fd, FileBytes& bytes, std::string& error) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t want = std::size_t(st.st_size);
  bytes.data = std::make_unique_for_overwrite<char[]>(want);
  std::size_t got = 0;
  while (got < want) {
    ssize_t r = pread(fd, bytes.data.get() + got, want - got, off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (r == 0) break;  // cut short meanwhile: sort what is there
    got += std::size_t(r);
  }
  bytes.size = got;
  return true;
}

// The date "mm-dd-yyyy" held as "yyyymm-dd-" while sorting, so that a text
// key over it orders by year, month and day; and back. Both only move bytes,
// so a date that is not a date comes back as it was.
void DateYearFirst(std::uint8_t* date) {
  std::array<std::uint8_t, DATE_WIDTH> d;
  std::copy(date, date + DATE_WIDTH, d.begin());
  std::copy(d.begin() + 6, d.end(), date);
  std::copy(d.begin(), d.begin() + 6, date + 4);
}
void DateYearLast(std::uint8_t* date) {
  std::array<std::uint8_t, DATE_WIDTH> d;
  std::copy(date, date + DATE_WIDTH, d.begin());
  std::copy(d.begin() + 4, d.end(), date);
  std::copy(d.begin(), d.begin() + 4, date + 6);
}

std::uint8_t* Record(FileBytes& bytes, long i) {
  return reinterpret_cast<std::uint8_t*>(bytes.data.get()) + std::size_t(i) * TRIP_RECORD_SIZE;
}

// The sort panel: the key number and the order, typed into the panel's form
// over the panel's list of keys. Returns false when the user leaves it.
bool AskSortOptions(int panel, AppState& state) {
  std::array<std::uint8_t, 4> options{};
  tui::PutInt16LE(options.data(), state.SortChoice.KeyNumber);
  tui::PutInt16LE(options.data() + 2, state.SortChoice.Order);
  tui::SelectWindow(panel);
  tui::BindFormBuffer(panel, options);
  if (tui::LoadForm(state.ResourceFile, SORT_FORM, panel) != 0) {
    Beep();
    ShowMessage("The sort panel's fields are missing from " +
                tui::FileNameText(state.ResourceFile));
    return false;
  }
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);
  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) return false;
    if (event != tui::EV_ENTER) continue;
    std::int16_t key = tui::GetInt16LE(options.data());
    std::int16_t order = tui::GetInt16LE(options.data() + 2);
    if (key < 1 || key > SORT_KEYS) {
      Beep();
      ShowMessage("Sort key must be a number from 1 to 25");
      tui::GoToField(1);
      continue;
    }
    state.SortChoice.KeyNumber = key;
    state.SortChoice.Order = order;
    return true;
  }
}

}  // namespace

SortOutcome RewriteTripLog(const std::string& path, int keyOffset, int keyLength, int kind,
                           int order, long removeRecord, std::string& error, FileLock* held) {
  FileLock own;
  if (!held) {
    LockResult lock = LockFile(path, own, error);
    if (lock == LockResult::Busy) {
      error = std::string(FILE_IN_USE_MESSAGE);
      return SortOutcome::Busy;
    }
    if (lock == LockResult::Failed) return SortOutcome::Failed;
    held = &own;
  }
  FileBytes bytes;
  if (!ReadWhole(held->fd, bytes, error)) return SortOutcome::Failed;
  long n = long(bytes.size / TRIP_RECORD_SIZE);
  std::size_t tail = bytes.size - std::size_t(n) * TRIP_RECORD_SIZE;

  if (removeRecord < 0) removeRecord = n;  // the last record
  if (removeRecord > 0) {
    if (removeRecord > n) {
      error = "the record is no longer in the file";
      return SortOutcome::Failed;
    }
    // The last record takes the place of the one that goes, and a partial
    // record after it moves up; all in memory, so the log on the disk
    // changes only with the rename.
    if (removeRecord != n)
      std::memcpy(Record(bytes, removeRecord - 1), Record(bytes, n - 1), TRIP_RECORD_SIZE);
    std::memmove(Record(bytes, n - 1), Record(bytes, n), tail);
    --n;
    bytes.size -= TRIP_RECORD_SIZE;
  }

  for (long i = 0; i < n; ++i) DateYearFirst(Record(bytes, i));
  SortRecords(Record(bytes, 0), int(n), TRIP_RECORD_SIZE, keyOffset, keyLength, kind);
  if (order == SORT_ORDER_DESCENDING)
    for (long i = 0, j = n - 1; i < j; ++i, --j)
      std::swap_ranges(Record(bytes, i), Record(bytes, i) + TRIP_RECORD_SIZE, Record(bytes, j));
  for (long i = 0; i < n; ++i) DateYearLast(Record(bytes, i));

  return ReplaceFile(path, std::string_view(bytes.data.get(), bytes.size), error, held)
             ? SortOutcome::Sorted
             : SortOutcome::Failed;
}

namespace {

// Rewrites the current log sorted on table key `key` in the order last chosen,
// without record `removeRecord` when it is not 0, behind the "Sorting File -
// Please Wait" window; a failure is reported, opening with `failure`.
SortOutcome RewriteCurrentLog(AppState& state, int key, long removeRecord, FileLock* held,
                              const char* failure) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 5, 30, 0x4F, 2, 0, 0, tui::WF_CLOSE);
  tui::PrintCentred(2, 0xCF, "Sorting File - Please Wait");
  tui::DisplayWindow(window, 0, 0, 5, 30);
  tui::Delay(1);  // the screen reaches the terminal before the work starts

  const SortKey& k = state.SortKeyTable[std::size_t(key)];
  std::string error;
  SortOutcome outcome =
      RewriteTripLog(state.CurrentFile, k.Offset, k.Length, TripKeyKind(k.Offset, k.Length, k.Kind),
                     state.SortChoice.Order, removeRecord, error, held);
  tui::CloseWindow(window);

  if (outcome == SortOutcome::Busy) {
    Beep();
    ShowMessage(FILE_IN_USE_MESSAGE);
  } else if (outcome == SortOutcome::Failed) {
    Beep();
    ShowMessage(std::string(failure) + " (" + error + "). Nothing was changed.");
  }
  return outcome;
}

}  // namespace

SortOutcome SortTripFile(AppState& state) {
  DataFileCheck check = CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return SortOutcome::Cancelled;

  int panel = tui::ShowHelp(SORT_PANEL, state.HelpContext);
  if (panel == 0 || tui::ToolkitError() != 0) {
    if (panel != 0) tui::CloseWindow(panel);
    Beep();
    ShowMessage("The sort panel cannot be shown: " + tui::FileNameText(state.HelpContext.FileName) +
                " is missing or damaged");
    return SortOutcome::Cancelled;
  }
  if (!AskSortOptions(panel, state)) {
    tui::CloseWindow(panel);
    return SortOutcome::Cancelled;
  }
  SortOutcome outcome =
      RewriteCurrentLog(state, state.SortChoice.KeyNumber, 0, nullptr, "File not sorted");
  tui::CloseWindow(panel);
  return outcome;
}

SortOutcome DeleteTrip(AppState& state, long record, FileLock* held) {
  DataFileCheck check = CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return SortOutcome::Cancelled;
  return RewriteCurrentLog(state, 1, record, held, "Record not deleted");
}

}  // namespace app
