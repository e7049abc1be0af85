// One trip of a trip-log file: 770 bytes, little-endian, no padding. Files
// are these records back to back with no header: record n (from 1) lies at
// (n - 1) * 770 and the count is the file length / 770, a partial record at
// the end not counting.
//
// The record is kept as the bytes themselves, because the trip forms edit
// the buffer in place at each field's offset; the accessors below read and
// write the fields in the file's byte order. Text fields are blank padded
// with no terminator, and a zero byte reads as a blank: a field nobody typed
// into stays zero bytes in the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tui/tui_file.h"

namespace app {

constexpr int TRIP_RECORD_SIZE = 770;

enum class FieldType : std::uint8_t { Text, Int16, Single, Double };

// Fields in record order; the number of a field on the trip forms is its
// index + 1 (1..28). Comments come last and are edited by the comments box.
enum class TripField : std::uint8_t {
  TripDate,
  Location,
  TournamentName,
  FishingPartners,
  WaterTemp,
  WaterPh,
  WaterConditions,
  AirTemp,
  Barometer,
  WeatherConditions,
  BestLure,
  BestColor,
  Depth,
  Species,
  FishCaught,
  NumberReleased,
  LargestWeightLbs,
  LargestWeightOz,
  LargestSize,
  CatchWeightLbs,
  CatchWeightOz,
  PlacePoints,
  BonusWeightLbs,
  BonusWeightOz,
  BonusPoints,
  PenaltyWeightLbs,
  PenaltyWeightOz,
  PenaltyPoints,
  Comments
};
constexpr int TRIP_FIELD_COUNT = 29;  // 28 form fields and the comments

struct TripFieldInfo {
  const char* Name;
  int Offset;
  int Width;
  FieldType Type;
};

// The layout, indexed by TripField.
constexpr std::array<TripFieldInfo, TRIP_FIELD_COUNT> TRIP_FIELDS{{
    {"TripDate", 0, 10, FieldType::Text},
    {"Location", 10, 47, FieldType::Text},
    {"TournamentName", 57, 58, FieldType::Text},
    {"FishingPartners", 115, 57, FieldType::Text},
    {"WaterTemp", 172, 2, FieldType::Int16},
    {"WaterPh", 174, 4, FieldType::Single},
    {"WaterConditions", 178, 22, FieldType::Text},
    {"AirTemp", 200, 2, FieldType::Int16},
    {"Barometer", 202, 4, FieldType::Single},
    {"WeatherConditions", 206, 16, FieldType::Text},
    {"BestLure", 222, 18, FieldType::Text},
    {"BestColor", 240, 18, FieldType::Text},
    {"Depth", 258, 2, FieldType::Int16},
    {"Species", 260, 20, FieldType::Text},
    {"FishCaught", 280, 2, FieldType::Int16},
    {"NumberReleased", 282, 2, FieldType::Int16},
    {"LargestWeightLbs", 284, 2, FieldType::Int16},
    {"LargestWeightOz", 286, 2, FieldType::Int16},
    {"LargestSize", 288, 8, FieldType::Double},
    {"CatchWeightLbs", 296, 2, FieldType::Int16},
    {"CatchWeightOz", 298, 2, FieldType::Int16},
    {"PlacePoints", 300, 2, FieldType::Int16},
    {"BonusWeightLbs", 302, 2, FieldType::Int16},
    {"BonusWeightOz", 304, 2, FieldType::Int16},
    {"BonusPoints", 306, 2, FieldType::Int16},
    {"PenaltyWeightLbs", 308, 2, FieldType::Int16},
    {"PenaltyWeightOz", 310, 2, FieldType::Int16},
    {"PenaltyPoints", 312, 2, FieldType::Int16},
    {"Comments", 314, 456, FieldType::Text},
}};

constexpr const TripFieldInfo& FieldInfo(TripField f) { return TRIP_FIELDS[std::size_t(f)]; }

struct TripRecord {
  std::array<std::uint8_t, TRIP_RECORD_SIZE> Bytes{};  // starts as 770 zero bytes

  std::uint8_t* data() { return Bytes.data(); }
  const std::uint8_t* data() const { return Bytes.data(); }

  // Typed access by field. Using an accessor of the wrong type for a field
  // is a programming error (checked in debug builds).
  std::string Text(TripField f) const;               // full width, zero bytes as blanks
  std::string Trimmed(TripField f) const;            // trailing blanks removed
  void SetText(TripField f, std::string_view text);  // blank padded, cut to width
  std::int16_t Int(TripField f) const;
  void SetInt(TripField f, std::int16_t v);
  float Single(TripField f) const;
  void SetSingle(TripField f, float v);
  double Double(TripField f) const;
  void SetDouble(TripField f, double v);

  // Named accessors for the fields callers use most.
  std::string TripDate() const { return Text(TripField::TripDate); }
  void SetTripDate(std::string_view v) { SetText(TripField::TripDate, v); }
  std::string Location() const { return Text(TripField::Location); }
  std::string Comments() const { return Text(TripField::Comments); }
  void SetComments(std::string_view v) { SetText(TripField::Comments, v); }
  std::int16_t WaterTemp() const { return Int(TripField::WaterTemp); }
  float WaterPh() const { return Single(TripField::WaterPh); }
  std::int16_t AirTemp() const { return Int(TripField::AirTemp); }
  float Barometer() const { return Single(TripField::Barometer); }
  std::int16_t Depth() const { return Int(TripField::Depth); }
  std::int16_t FishCaught() const { return Int(TripField::FishCaught); }
  std::int16_t NumberReleased() const { return Int(TripField::NumberReleased); }
  double LargestSize() const { return Double(TripField::LargestSize); }

  bool operator==(const TripRecord&) const = default;
};

// A fresh record for data entry: zero bytes, the comments all blanks and the
// date set to `todayDate` (its first 10 characters).
TripRecord NewTripRecord(std::string_view todayDate);

// ---- trip-log files ----

// The number of complete records in a file; 0 when it is missing or unreadable.
long TripRecordCount(const std::string& path);

// A trip-log file open for record access, closed when the object goes. Each
// command opens its own and keeps it no longer than the command runs.
class TripFile {
 public:
  TripFile() = default;
  ~TripFile() { Close(); }
  TripFile(const TripFile&) = delete;
  TripFile& operator=(const TripFile&) = delete;

  // Opens an existing file for reading and writing; with `create` a missing
  // file is created empty. The status says why it cannot be opened.
  tui::FileStatus Open(const std::string& path, bool create = false);
  // Opens for reading only.
  tui::FileStatus OpenReadOnly(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Whether the open file still has its name (not removed, moved or
  // replaced from outside since it was opened).
  tui::FileStatus StillNamed() const { return tui::SameFile(fd_, path_); }
  void Close();

  long Count();  // complete records now in the file
  // Record n, counted from 1. Read fails past the last complete record;
  // Write at Count() + 1 appends. Both report failure of the device. A
  // written record is on the disk when Write succeeds; when it fails part-way
  // (a full disk, a failing device) the file keeps the records it held
  // before: an append is cut back, a record written over is written back.
  tui::FileStatus Read(long n, TripRecord& rec);
  tui::FileStatus Write(long n, const TripRecord& rec);
  // Pushes written records to the disk.
  tui::FileStatus Flush();

  // Adds rec after the last complete record, atomically with respect to
  // other copies of Creelbox on the same log: under the log's advisory lock,
  // at the end as it is then, to the file the name gives now (a sort in
  // another copy may have replaced it), on the disk when Ok comes back.
  // `number` is the record number it took; `status` says why it failed.
  // Recreated: the log had been removed or moved away from outside, and was
  // made again at its name to hold the trip. Busy: another copy holds the
  // log (sorting or editing it) and nothing was written.
  enum class AppendResult { Ok, Recreated, Busy, Failed };
  AppendResult Append(const TripRecord& rec, long& number, tui::FileStatus& status);
  AppendResult Append(const TripRecord& rec, long& number) {
    tui::FileStatus status;
    return Append(rec, number, status);
  }

  // Bytes after the last complete record: a log cut short, or written by
  // another program. An append writes over them.
  long ExtraBytes();
  // Copies those bytes into a file beside the log, "NAME.DBF.extra" (or
  // ".extra2" and on when that is taken), flushed, so that nothing is lost
  // when the next trip is written over them.
  tui::FileStatus KeepExtraBytes(std::string& keptName);

 private:
  tui::FileStatus LockNamedFile(int waitMs, bool& recreated);
  int fd_ = -1;
  std::string path_;
};

}  // namespace app
