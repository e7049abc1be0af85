// Trips in and out as CSV (File menu): "Export trips to CSV..." writes the
// current log as a CSV file, "Import trips from CSV..." adds the trips of one
// to it after showing what it would add and refuse.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/triprecord.h"
#include "records/tripcsv.h"
#include "tui/tui.h"

namespace records {

constexpr int CSV_EXPORT_HELP_TOPIC = 1112;
constexpr int CSV_IMPORT_HELP_TOPIC = 1113;

void ExportTripsToCsv(const app::AppState& state);
// The same for the trips at `places` of the current log (record number - 1,
// ascending, as Find trips keeps them); null: all of them.
void ExportTripsToCsv(const app::AppState& state, const std::vector<std::uint32_t>* places);
void ImportTripsFromCsv(const app::AppState& state);

// The CSV of a log (or of its trips at `places`) written to `fd` as a stream,
// the rows of a piece of trips at a time made on a few threads and written in
// the log's order, `progress` told the log's bytes done. Fails with the
// write's reason, or with `logRead` false when the log cannot be read to its
// end; out of memory on any thread throws std::bad_alloc here.
tui::FileStatus WriteTripLogCsv(
    const std::string& logPath, int fd, long& trips, const std::vector<std::uint32_t>* places,
    bool& logRead, const std::function<void(long long done, long long total)>& progress = {});

// The whole CSV text of a log; false when it cannot be read to its end.
bool TripLogCsv(const std::string& logPath, std::string& csv, long& trips,
                const std::vector<std::uint32_t>* places = nullptr);

// Adds `trips` at the end of the log in one step that lands whole or not at
// all: under the log's lock the log is read and replaced by a file holding
// its records and then the new ones (a missing log is created). Bytes after
// the last whole record are first kept beside the log ("NAME.DBF.extra"),
// `keptName` naming that file. Busy: another Creelbox holds the log.
enum class AppendTripsResult { Ok, Busy, Failed };
AppendTripsResult AppendTrips(const std::string& logPath, const std::vector<app::TripRecord>& trips,
                              std::string& error, std::string& keptName);
// The same with the new trips written by `trips` after the log's own.
AppendTripsResult AppendTripsWith(const std::string& logPath,
                                  const std::function<tui::FileStatus(int fd)>& trips,
                                  std::string& error, std::string& keptName);

// What an import found in a CSV before it asks: the plan (the count of good
// rows, the refusals and notes, or why nothing could be read), with the good
// trips staged in a file without a name beside the log (closed, and gone,
// with the scan). The CSV is read a block at a time, so any size imports.
struct ImportScan {
  TripImport Plan;
  int Scratch = -1;
  std::string ReadError;   // the CSV could not be read (to its end)
  std::string WriteError;  // the trips could not be staged
  ImportScan() = default;
  ImportScan(ImportScan&& other) noexcept { *this = std::move(other); }
  ImportScan& operator=(ImportScan&& other) noexcept;
  ~ImportScan();
};
ImportScan ScanCsvForImport(const std::string& csvPath, const std::string& logPath,
                            const std::function<void(long long done, long long total)>& progress);
// Adds the staged trips of `scan` to the log as AppendTrips does.
AppendTripsResult AppendScannedTrips(const std::string& logPath, const ImportScan& scan,
                                     std::string& error, std::string& keptName);

}  // namespace records
