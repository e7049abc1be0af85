#include "app/triprecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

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

bool TripFile::Open(const std::string& path, bool create) {
  Close();
  fd_ = tui::OpenOrdinaryFile(path, O_RDWR | (create ? O_CREAT : 0));
  path_ = path;
  return fd_ >= 0;
}

bool TripFile::OpenReadOnly(const std::string& path) {
  Close();
  fd_ = tui::OpenOrdinaryFile(path, O_RDONLY);
  path_ = path;
  return fd_ >= 0;
}

void TripFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

long TripFile::Count() {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return long(st.st_size / TRIP_RECORD_SIZE);
}

bool TripFile::Read(long n, TripRecord& rec) {
  if (fd_ < 0 || n < 1 || n > Count()) return false;
  off_t at = off_t(n - 1) * TRIP_RECORD_SIZE;
  std::size_t got = 0;
  while (got < rec.Bytes.size()) {
    ssize_t r = pread(fd_, rec.Bytes.data() + got, rec.Bytes.size() - got, at + off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += std::size_t(r);
  }
  return true;
}

bool TripFile::Write(long n, const TripRecord& rec) {
  // Writing beyond the end would leave a hole of zero records in the log.
  long count = Count();
  if (fd_ < 0 || n < 1 || n > count + 1) return false;
  off_t at = off_t(n - 1) * TRIP_RECORD_SIZE;
  std::size_t done = 0;
  bool ok = true;
  while (done < rec.Bytes.size()) {
    ssize_t w = pwrite(fd_, rec.Bytes.data() + done, rec.Bytes.size() - done, at + off_t(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    done += std::size_t(w);
  }
  if (n <= count) return ok;
  // An append must reach the disk whole or not at all: half a record at the
  // end would be taken for a trip by nobody and trip up a later append.
  if (ok) ok = fdatasync(fd_) == 0;
  if (!ok) {
    int error = errno;
    if (ftruncate(fd_, at) == 0) fdatasync(fd_);
    errno = error;
  }
  return ok;
}

bool TripFile::Flush() { return fd_ >= 0 && fsync(fd_) == 0; }

TripFile::AppendResult TripFile::Append(const TripRecord& rec, long& number) {
  // Appenders hold the lock for one write; a sort or an edit in another copy
  // holds it for as long as it works. Wait a few seconds for the first kind
  // (a write and its sync can take a while on a busy disk).
  constexpr int LOCK_TRIES = 300;
  constexpr int LOCK_PAUSE_US = 10000;
  if (fd_ < 0) return AppendResult::Failed;
  for (int tries = 0;; ++tries) {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return AppendResult::Failed;
      if (tries >= LOCK_TRIES) return AppendResult::Busy;
      usleep(LOCK_PAUSE_US);
      continue;
    }
    // A sort or a delete replaces the log with a new file: the trip belongs
    // in that one, not in the old file that no name leads to any more.
    struct stat mine, named;
    if (fstat(fd_, &mine) == 0 && stat(path_.c_str(), &named) == 0 &&
        (mine.st_ino != named.st_ino || mine.st_dev != named.st_dev)) {
      int fd = tui::OpenOrdinaryFile(path_, O_RDWR);
      if (fd < 0) return AppendResult::Failed;
      close(fd_);  // also lets go of the old file's lock
      fd_ = fd;
      continue;
    }
    break;
  }
  number = Count() + 1;
  bool ok = Write(number, rec);
  int error = errno;
  flock(fd_, LOCK_UN);
  errno = error;
  return ok ? AppendResult::Ok : AppendResult::Failed;
}

long TripFile::ExtraBytes() {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return long(st.st_size % TRIP_RECORD_SIZE);
}

bool TripFile::KeepExtraBytes(std::string& keptName, std::string& error) {
  long extra = ExtraBytes();
  if (extra == 0) return true;
  std::string bytes(std::size_t(extra), '\0');
  off_t at = off_t(Count()) * TRIP_RECORD_SIZE;
  if (pread(fd_, bytes.data(), bytes.size(), at) != ssize_t(bytes.size())) {
    error = std::strerror(errno ? errno : EIO);
    return false;
  }
  for (int n = 1; n < 1000; ++n) {
    keptName = path_ + ".extra" + (n == 1 ? std::string() : std::to_string(n));
    int out = open(keptName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) break;
    bool ok = write(out, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    if (ok) return true;
    unlink(keptName.c_str());
    break;
  }
  error = std::strerror(errno ? errno : EIO);
  keptName.clear();
  return false;
}

}  // namespace app
