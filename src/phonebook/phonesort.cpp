/*
 * Sorts the directory, or deletes an entry from it, by loading all entries into memory and
 * replacing the whole file with the sorted result. Both commands end in the same sort and replace
 * step, so a deletion also leaves the file in order. The caller must already hold the lock when it
 * deletes, and the lock passes to the new file, so the same DirectoryFile stays usable afterwards.
 * Stray bytes after the last entry are not carried over and must be kept beforehand.
 */
#include "phonebook/phonesort.h"

#include <cstring>
#include <vector>

#include "app/dialogs.h"
#include "app/sortfile.h"
#include "phonebook/notices.h"
#include "phonebook/phonebook.h"
#include "tui/tui.h"

namespace phonebook {
namespace {

constexpr tui::Attr MESSAGE_ATTR = 0x4F;  // bright white on red
constexpr tui::Attr MESSAGE_TEXT_ATTR = 0xCF;
constexpr int SORT_KIND_TEXT = 0;

// "Sorting File - Please Wait" for as long as it lives.
struct SortingNotice {
  // Set before the constructor body runs, which needs the handle to define the window.
  int window = tui::NewWindowHandle();
  SortingNotice() {
    tui::DefineWindow(window, 5, 30, MESSAGE_ATTR, 2, 1, 0, tui::WF_CLOSE);
    tui::PrintCentred(2, MESSAGE_TEXT_ATTR, "Sorting File - Please Wait");
    tui::DisplayWindow(window, 0, 0, 5, 30);
  }
  ~SortingNotice() { tui::CloseWindow(window); }
  // A copy would close the same window a second time.
  SortingNotice(const SortingNotice&) = delete;
  SortingNotice& operator=(const SortingNotice&) = delete;
};

// Sorts the first n entries of `entries` and makes them the whole file. The
// lock moves over to the new file with it.
bool WriteSorted(DirectoryFile& file, const std::string& path, std::vector<std::uint8_t>& entries,
                 long n, std::string& error) {
  // The key is the first 97 bytes of a record, name through zip, so entries with equal names are
  // ordered by address, then city, state and zip.
  app::SortRecords(entries.data(), int(n), PHONE_RECORD_SIZE, SORT_KEY_OFFSET, SORT_KEY_LENGTH,
                   SORT_KIND_TEXT);
  std::string_view bytes(reinterpret_cast<const char*>(entries.data()),
                         std::size_t(n) * PHONE_RECORD_SIZE);
  // Passing the lock lets ModifyContacts go on reading and writing through `file` after a
  // deletion.
  tui::FileStatus replaced = tui::ReplaceFile(path, bytes, &file.lock);
  if (!replaced) error = replaced.Why();
  return bool(replaced);
}

std::string Unchanged(const std::string& what, const std::string& path, const std::string& error) {
  return what + ": cannot write \"" + ShortName(path) + "\" (" + error +
         "). The Phone Book is as it was.";
}

}  // namespace

void SortPhoneBook(const std::string& phoneFile) {
  DirectoryFile file;
  std::string error;
  OpenResult opened = OpenForChanging(phoneFile, false, file, error);
  if (!Opened(opened, phoneFile, error)) return;
  const long count = EntryCount(file);
  if (count == 0) {
    app::ShowMessage(NO_RECORDS_MESSAGE);
    return;
  }
  if (!KeepStrayBytes(file, phoneFile)) return;
  std::vector<std::uint8_t> entries;
  bool sorted = false;
  {
    // The inner block ends the notice before Complain runs, so its window is closed by the time a
    // message appears.
    SortingNotice notice;
    if (!ReadEntries(file, count, entries)) {
      error = "Not sorted: cannot read \"" + ShortName(phoneFile) + "\"";
    } else {
      sorted = WriteSorted(file, phoneFile, entries, count, error);
      if (!sorted) error = Unchanged("Not sorted", phoneFile, error);
    }
  }
  if (!sorted) Complain(error);
}

// Returns the number of entries left, or -1 when nothing was deleted. 0 is a success, so callers
// must test for >= 0.
long DeleteEntry(DirectoryFile& file, const std::string& path, long rec) {
  const long count = EntryCount(file);
  if (rec < 1 || rec > count) return -1;
  std::vector<std::uint8_t> entries;
  std::string error;
  bool done = false;
  {
    SortingNotice notice;
    if (!ReadEntries(file, count, entries)) {
      error = "Not deleted: cannot read \"" + ShortName(path) + "\"";
    } else {
      // The last entry fills the gap; the sort puts it where it belongs.
      if (rec != count)
        std::memcpy(entries.data() + std::size_t(rec - 1) * PHONE_RECORD_SIZE,
                    entries.data() + std::size_t(count - 1) * PHONE_RECORD_SIZE, PHONE_RECORD_SIZE);
      // Deleting entry 3 of 10 copies entry 10 over it at byte 366, then sorts and writes the
      // first 9. Deleting entry 10 needs no copy: it is simply not written. Deleting the only
      // entry writes an empty file.
      done = WriteSorted(file, path, entries, count - 1, error);
      if (!done) error = Unchanged("Not deleted", path, error);
    }
  }
  if (!done) {
    Complain(error);
    return -1;
  }
  if (count - 1 == 0) app::ShowMessage(NO_RECORDS_MESSAGE);
  return count - 1;
}

}  // namespace phonebook
