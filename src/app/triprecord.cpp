#include "app/triprecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {

std::string TripRecord::Text(TripField f) const {
  const auto& fi = FieldInfo(f);
  assert(fi.Type == FieldType::Text);
  return tui::GetText(Bytes.data() + fi.Offset, std::size_t(fi.Width));
}

std::string TripRecord::Trimmed(TripField f) const { return tui::TrimRight(Text(f)); }

void TripRecord::SetText(TripField f, std::string_view text) {
  const auto& fi = FieldInfo(f);
  assert(fi.Type == FieldType::Text);
  tui::PutText(Bytes.data() + fi.Offset, std::size_t(fi.Width), text);
}

std::int16_t TripRecord::Int(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Int16);
  return tui::GetInt16LE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetInt(TripField f, std::int16_t v) {
  assert(FieldInfo(f).Type == FieldType::Int16);
  tui::PutInt16LE(Bytes.data() + FieldInfo(f).Offset, v);
}

float TripRecord::Single(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Single);
  return tui::GetSingleLE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetSingle(TripField f, float v) {
  assert(FieldInfo(f).Type == FieldType::Single);
  tui::PutSingleLE(Bytes.data() + FieldInfo(f).Offset, v);
}

double TripRecord::Double(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Double);
  return tui::GetDoubleLE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetDouble(TripField f, double v) {
  assert(FieldInfo(f).Type == FieldType::Double);
  tui::PutDoubleLE(Bytes.data() + FieldInfo(f).Offset, v);
}

TripRecord NewTripRecord(std::string_view todayDate) {
  TripRecord rec;
  rec.SetComments("");
  // Only the date's own bytes are written: the rest of the field stays zero.
  const auto& fi = FieldInfo(TripField::TripDate);
  for (std::size_t i = 0; i < todayDate.size() && i < std::size_t(fi.Width); ++i)
    rec.Bytes[std::size_t(fi.Offset) + i] = std::uint8_t(todayDate[i]);
  return rec;
}

long TripRecordCount(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return long(st.st_size / TRIP_RECORD_SIZE);
}

tui::FileStatus TripFile::Open(const std::string& path, bool create) {
  Close();
  path_ = path;
  return tui::OpenFile(path, O_RDWR | (create ? O_CREAT : 0), fd_);
}

tui::FileStatus TripFile::OpenReadOnly(const std::string& path) {
  Close();
  path_ = path;
  return tui::OpenFile(path, O_RDONLY, fd_);
}

void TripFile::Close() { tui::CloseFile(fd_); }

long TripFile::Count() {
  std::int64_t size = 0;
  if (fd_ < 0 || !tui::FileSize(fd_, size)) return 0;
  return long(size / TRIP_RECORD_SIZE);
}

tui::FileStatus TripFile::Read(long n, TripRecord& rec) {
  if (fd_ < 0 || n < 1 || n > Count()) return tui::FileFailed(EINVAL);
  return tui::ReadExactly(fd_, std::int64_t(n - 1) * TRIP_RECORD_SIZE, rec.Bytes.data(),
                          rec.Bytes.size());
}

tui::FileStatus TripFile::Write(long n, const TripRecord& rec) {
  // Writing beyond the end would leave a hole of zero records in the log.
  long count = Count();
  if (fd_ < 0 || n < 1 || n > count + 1) return tui::FileFailed(EINVAL);
  std::int64_t at = std::int64_t(n - 1) * TRIP_RECORD_SIZE;
  // A change in place is on the disk whole, or the old trip stays.
  if (n <= count) return tui::OverwriteAt(fd_, at, rec.Bytes.data(), rec.Bytes.size());
  // An append must reach the disk whole or not at all: half a record at the
  // end would be taken for a trip by nobody and trip up a later append.
  return tui::AppendAt(fd_, at, rec.Bytes.data(), rec.Bytes.size());
}

tui::FileStatus TripFile::Flush() {
  if (fd_ < 0) return tui::FileFailed(EBADF);
  return tui::SyncFile(fd_);
}

// Makes the descriptor the file the name gives now, under its lock: a sort or
// a delete in another copy replaces the log with a new file, and the trip
// belongs in that one; a log removed or moved away from outside is made again
// at its name (`recreated`), so the trip never goes into a file that no
// longer has the name the form shows.
tui::FileStatus TripFile::LockNamedFile(int waitMs, bool& recreated) {
  recreated = false;
  for (;;) {
    tui::FileStatus s = tui::LockOpenFile(fd_, waitMs);
    if (!s) return s;
    tui::FileStatus same = tui::SameFile(fd_, path_);
    if (same) return same;
    if (same.error != tui::FILE_KEEPS_MOVING && same.error != ENOENT) return same;
    int fd = -1;
    bool gone = same.error == ENOENT;
    s = tui::OpenFile(path_, O_RDWR | (gone ? O_CREAT | O_EXCL : 0), fd);
    if (!s && gone && s.error == EEXIST) continue;  // someone made it meanwhile: look again
    if (!s) return s;
    close(fd_);  // also lets go of the old file's lock
    fd_ = fd;
    recreated = recreated || gone;
  }
}

TripFile::AppendResult TripFile::Append(const TripRecord& rec, long& number,
                                        tui::FileStatus& status) {
  // Appenders hold the lock for one write; a sort or an edit in another copy
  // holds it for as long as it works. Wait a few seconds for the first kind
  // (a write and its sync can take a while on a busy disk).
  constexpr int LOCK_WAIT_MS = 3000;
  status = tui::FileFailed(EBADF);
  if (fd_ < 0) return AppendResult::Failed;
  bool recreated = false;
  status = LockNamedFile(LOCK_WAIT_MS, recreated);
  if (!status) return status.error == tui::FILE_BUSY ? AppendResult::Busy : AppendResult::Failed;
  number = Count() + 1;
  status = Write(number, rec);
  tui::UnlockOpenFile(fd_);
  if (!status) return AppendResult::Failed;
  return recreated ? AppendResult::Recreated : AppendResult::Ok;
}

long TripFile::ExtraBytes() {
  std::int64_t size = 0;
  if (fd_ < 0 || !tui::FileSize(fd_, size)) return 0;
  return long(size % TRIP_RECORD_SIZE);
}

tui::FileStatus TripFile::KeepExtraBytes(std::string& keptName) {
  keptName.clear();
  long extra = ExtraBytes();
  if (extra == 0) return tui::FileOk();
  std::string bytes(std::size_t(extra), '\0');
  tui::FileStatus s =
      tui::ReadExactly(fd_, std::int64_t(Count()) * TRIP_RECORD_SIZE, bytes.data(), bytes.size());
  if (!s) return s;
  return tui::KeepBeside(path_, bytes, keptName);
}

}  // namespace app
