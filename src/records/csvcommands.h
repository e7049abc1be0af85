// Trips in and out as CSV (File menu): "Export trips to CSV..." writes the
// current log as a CSV file, "Import trips from CSV..." adds the trips of one
// to it after showing what it would add and refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/triprecord.h"

namespace records {

constexpr int CSV_EXPORT_HELP_TOPIC = 1112;
constexpr int CSV_IMPORT_HELP_TOPIC = 1113;

void ExportTripsToCsv(const app::AppState& state);
// The same for the trips at `places` of the current log (record number - 1,
// ascending, as Find trips keeps them); null: all of them.
void ExportTripsToCsv(const app::AppState& state, const std::vector<std::uint32_t>* places);
void ImportTripsFromCsv(const app::AppState& state);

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

}  // namespace records
