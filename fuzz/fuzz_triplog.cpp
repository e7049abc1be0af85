// Feeds arbitrary bytes to the commands' readers of a trip log: the summary
// totals any bytes without a fault (NaN and huge values included), and a
// sort on any field keeps every record, once each, and the partial record at
// the end as it was. The first byte picks the field and the order.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sortfile.h"
#include "app/triprecord.h"
#include "records/summary.h"

namespace {

std::string logPath;

std::string Slurp(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[8192];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + app::TRIP_RECORD_SIZE <= bytes.size(); at += app::TRIP_RECORD_SIZE)
    out.push_back(bytes.substr(at, app::TRIP_RECORD_SIZE));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when the machine has it: the sort flushes its new file.
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  dir += "/creelbox-fuzz-triplog-XXXXXX";
  if (!mkdtemp(dir.data())) std::abort();
  logPath = dir + "/LOG.DBF";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& field = app::TRIP_FIELDS[data[0] % app::TRIP_FIELD_COUNT];
  const int order = (data[0] & 0x80) ? app::SORT_ORDER_DESCENDING : 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::FILE* f = std::fopen(logPath.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  records::SummaryTotals totals = records::ComputeSummary(logPath);
  if (totals.TripCount != std::int64_t(bytes.size() / app::TRIP_RECORD_SIZE)) __builtin_trap();

  std::string error;
  int kind =
      app::TripKeyKind(field.Offset, field.Width, field.Type == app::FieldType::Text ? 0 : 1);
  auto outcome = app::RewriteTripLog(logPath, field.Offset, field.Width, kind, order, 0, error);
  if (outcome != app::SortOutcome::Sorted) __builtin_trap();
  const std::string sorted = Slurp(logPath);
  if (sorted.size() != bytes.size() || Records(sorted) != Records(bytes)) __builtin_trap();
  const std::size_t whole = bytes.size() / app::TRIP_RECORD_SIZE * app::TRIP_RECORD_SIZE;
  if (sorted.compare(whole, std::string::npos, bytes, whole, std::string::npos) != 0)
    __builtin_trap();
  return 0;
}
