// The CSV import as the command runs it: the file scanned a block at a time
// (records::ScanCsvForImport, the good trips staged beside the log) and the
// staged trips added to an empty log (AppendScannedTrips). The scan finds
// what the whole-text reader finds (the trips and their lines, refusals,
// notes, why nothing could be read), and the log then holds exactly those
// trips, in that order, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/triprecord.h"
#include "fuzz_util.h"
#include "records/csvcommands.h"
#include "records/tripcsv.h"

namespace {

std::string csvPath, logPath;

std::string Slurp(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[8192];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzz::ScratchDir("csvscan");
  csvPath = dir + "/TRIPS.CSV";
  logPath = dir + "/LOG.DBF";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(csvPath, text);
  std::remove(logPath.c_str());
  const records::TripImport whole = records::DecodeTripsCsv(text);
  const records::ImportScan scan = records::ScanCsvForImport(csvPath, logPath, {});
  if (!scan.ReadError.empty() || !scan.WriteError.empty()) FUZZ_FAIL();
  const records::TripImport& plan = scan.Plan;
  if (plan.Error != whole.Error || plan.Notes != whole.Notes) FUZZ_FAIL();
  if (plan.TripCount != long(whole.Trips.size())) FUZZ_FAIL();
  if (plan.Refused.size() != whole.Refused.size()) FUZZ_FAIL();
  for (std::size_t i = 0; i < plan.Refused.size(); ++i)
    if (plan.Refused[i].Line != whole.Refused[i].Line ||
        plan.Refused[i].Reason != whole.Refused[i].Reason)
      FUZZ_FAIL();
  if (plan.TripCount == 0) return 0;

  std::string error, kept;
  if (records::AppendScannedTrips(logPath, scan, error, kept) != records::AppendTripsResult::Ok)
    FUZZ_FAIL();
  std::string want;
  for (const app::TripRecord& t : whole.Trips)
    want.append(reinterpret_cast<const char*>(t.Bytes.data()), t.Bytes.size());
  if (Slurp(logPath) != want) FUZZ_FAIL();
  return 0;
}
