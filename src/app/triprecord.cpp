#include "app/triprecord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cassert>

#include "app/bytes.h"

namespace app {

std::string TripRecord::Text(TripField f) const {
  const auto& fi = FieldInfo(f);
  assert(fi.Type == FieldType::Text);
  return GetText(Bytes.data() + fi.Offset, std::size_t(fi.Width));
}

std::string TripRecord::Trimmed(TripField f) const { return TrimRight(Text(f)); }

void TripRecord::SetText(TripField f, std::string_view text) {
  const auto& fi = FieldInfo(f);
  assert(fi.Type == FieldType::Text);
  PutText(Bytes.data() + fi.Offset, std::size_t(fi.Width), text);
}

std::int16_t TripRecord::Int(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Int16);
  return GetInt16LE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetInt(TripField f, std::int16_t v) {
  assert(FieldInfo(f).Type == FieldType::Int16);
  PutInt16LE(Bytes.data() + FieldInfo(f).Offset, v);
}

float TripRecord::Single(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Single);
  return GetSingleLE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetSingle(TripField f, float v) {
  assert(FieldInfo(f).Type == FieldType::Single);
  PutSingleLE(Bytes.data() + FieldInfo(f).Offset, v);
}

double TripRecord::Double(TripField f) const {
  assert(FieldInfo(f).Type == FieldType::Double);
  return GetDoubleLE(Bytes.data() + FieldInfo(f).Offset);
}

void TripRecord::SetDouble(TripField f, double v) {
  assert(FieldInfo(f).Type == FieldType::Double);
  PutDoubleLE(Bytes.data() + FieldInfo(f).Offset, v);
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
  file_ = std::fopen(path.c_str(), "r+b");
  if (!file_ && create) {
    // "a+" would force every write to the end; create, then reopen for update.
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
      std::fclose(f);
      file_ = std::fopen(path.c_str(), "r+b");
    }
  }
  return file_ != nullptr;
}

bool TripFile::OpenReadOnly(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void TripFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

long TripFile::Count() {
  if (!file_) return 0;
  std::fflush(file_);
  struct stat st;
  if (fstat(fileno(file_), &st) != 0) return 0;
  return long(st.st_size / TRIP_RECORD_SIZE);
}

bool TripFile::Read(long n, TripRecord& rec) {
  if (!file_ || n < 1 || n > Count()) return false;
  if (std::fseek(file_, (n - 1) * TRIP_RECORD_SIZE, SEEK_SET) != 0) return false;
  return std::fread(rec.Bytes.data(), 1, TRIP_RECORD_SIZE, file_) == TRIP_RECORD_SIZE;
}

bool TripFile::Write(long n, const TripRecord& rec) {
  // Writing beyond the end would leave a hole of zero records in the log.
  if (!file_ || n < 1 || n > Count() + 1) return false;
  if (std::fseek(file_, (n - 1) * TRIP_RECORD_SIZE, SEEK_SET) != 0) return false;
  if (std::fwrite(rec.Bytes.data(), 1, TRIP_RECORD_SIZE, file_) != TRIP_RECORD_SIZE) return false;
  return std::fflush(file_) == 0;
}

bool TripFile::Flush() { return file_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0; }

}  // namespace app
