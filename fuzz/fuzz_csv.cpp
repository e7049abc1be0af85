// Feeds arbitrary bytes to the trip import as the contents of a CSV file:
// the reader's rows start on lines that exist and in order, every row it
// keeps is a whole checked trip whose export reads back to the same bytes,
// every refusal names a line of the file, and the file read in blocks cut
// anywhere gives what it gives read whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/tripcsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  long lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';

  std::vector<records::CsvRow> rows;
  std::string error;
  long errorLine = 0;
  bool ok = records::ReadCsv(text, rows, error, errorLine);
  long last = 0;
  for (const auto& row : rows) {
    if (row.Line <= last || row.Line > lines) __builtin_trap();
    last = row.Line;
  }
  if (!ok && (errorLine < 1 || errorLine > lines || error.empty())) __builtin_trap();

  records::TripImport plan = records::DecodeTripsCsv(text);
  if (plan.Trips.size() != plan.TripLines.size()) __builtin_trap();
  for (const auto& r : plan.Refused)
    if (r.Line < 1 || r.Line > lines || r.Reason.empty()) __builtin_trap();
  // Read in three blocks cut anywhere, the file gives the same trips,
  // lines and refusals.
  std::vector<app::TripRecord> cutTrips;
  std::vector<long> cutLines;
  records::TripCsvDecoder decoder([&](const app::TripRecord& t, long line) {
    cutTrips.push_back(t);
    cutLines.push_back(line);
    return true;
  });
  std::size_t a = size / 3, b = size - size / 5;
  decoder.Feed(text.substr(0, a));
  decoder.Feed(text.substr(a, b - a));
  decoder.Feed(text.substr(b));
  records::TripImport cut = decoder.Finish();
  if (cutLines != plan.TripLines || cut.Refused.size() != plan.Refused.size() ||
      cut.Error != plan.Error)
    __builtin_trap();
  for (std::size_t i = 0; i < cut.Refused.size(); ++i)
    if (cut.Refused[i].Line != plan.Refused[i].Line ||
        cut.Refused[i].Reason != plan.Refused[i].Reason)
      __builtin_trap();
  for (std::size_t i = 0; i < cutTrips.size(); ++i)
    if (!(cutTrips[i] == plan.Trips[i])) __builtin_trap();
  if (!plan.Trips.empty()) {
    std::string csv = records::TripCsvHeader();
    for (const auto& t : plan.Trips) csv += records::TripCsvRow(t);
    records::TripImport back = records::DecodeTripsCsv(csv);
    if (back.Trips.size() != plan.Trips.size()) __builtin_trap();
    for (std::size_t i = 0; i < back.Trips.size(); ++i)
      if (!(back.Trips[i] == plan.Trips[i])) __builtin_trap();
  }
  return 0;
}
