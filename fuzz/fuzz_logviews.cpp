// What worked, the CSV export and the catch summary over any trip log, whole
// and over the trips at a set of places (as Find trips hands them on).
//
// The first byte chooses: bit 0 a location (the moon's table), bits 1-2 in
// how many parts the log is counted side by side (1 to 3). The next byte
// gives how many places follow (a byte each, taken modulo the trips, kept
// ascending and once each); the rest is the log. What worked counts every
// whole trip, keeps at most ten rows a table with the most fish a trip
// first, and gives the same tables however the log is split; the export
// reads back as the header and one row a trip of as many cells. Over the
// places, all three give what they give for a log holding just those trips.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/triprecord.h"
#include "fuzz_util.h"
#include "records/csvcommands.h"
#include "records/summary.h"
#include "records/tripcsv.h"
#include "records/whatworked.h"

namespace {

constexpr std::size_t RECORD = app::TRIP_RECORD_SIZE;
std::string logPath, foundPath;

double MoonAgeOf(int month, int day, int year) { return double((month * 31 + day + year) % 30); }

void Same(const records::WhatWorked& a, const records::WhatWorked& b) {
  if (a.Trips != b.Trips || a.Fish != b.Fish || a.MoonLeftOut != b.MoonLeftOut ||
      a.ReadError != b.ReadError)
    FUZZ_FAIL();
  if (records::WhatWorkedPrintLines(a, "LOG.DBF") != records::WhatWorkedPrintLines(b, "LOG.DBF"))
    FUZZ_FAIL();
}

void CheckWorked(const records::WhatWorked& w, std::size_t count, bool moon) {
  if (w.ReadError || w.Trips != std::int64_t(count) || w.MoonLeftOut == moon) FUZZ_FAIL();
  for (const records::WorkedTable& t : w.Tables) {
    if (t.Top.size() > records::WORKED_TOP || t.Top.size() > t.GroupCount) FUZZ_FAIL();
    if (count > 0 && t.Top.empty()) FUZZ_FAIL();
    for (std::size_t i = 0; i < t.Top.size(); ++i) {
      if (t.Top[i].Trips < 1 || t.Top[i].Trips > w.Trips) FUZZ_FAIL();
      if (i > 0 && t.Top[i].FishPerTrip() > t.Top[i - 1].FishPerTrip()) FUZZ_FAIL();
    }
  }
}

bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void Same(const records::SummaryTotals& a, const records::SummaryTotals& b) {
  const std::int64_t ai[] = {a.TripCount,       a.TotalFish,      a.AvgFishWeightLbs,
                             a.MaxWeightLbs,    a.MaxWeightOz,    a.AvgLargestLbs,
                             a.TotalCatchLbs,   a.TotalCatchOz,   a.TotalPlacePoints,
                             a.TotalBonusLbs,   a.TotalBonusOz,   a.TotalBonusPoints,
                             a.TotalPenaltyLbs, a.TotalPenaltyOz, a.TotalPenaltyPoints,
                             a.NetWeightLbs,    a.NetWeightOz,    a.NetPoints};
  const std::int64_t bi[] = {b.TripCount,       b.TotalFish,      b.AvgFishWeightLbs,
                             b.MaxWeightLbs,    b.MaxWeightOz,    b.AvgLargestLbs,
                             b.TotalCatchLbs,   b.TotalCatchOz,   b.TotalPlacePoints,
                             b.TotalBonusLbs,   b.TotalBonusOz,   b.TotalBonusPoints,
                             b.TotalPenaltyLbs, b.TotalPenaltyOz, b.TotalPenaltyPoints,
                             b.NetWeightLbs,    b.NetWeightOz,    b.NetPoints};
  if (!std::equal(std::begin(ai), std::end(ai), std::begin(bi)) || a.ReadError != b.ReadError)
    FUZZ_FAIL();
  if (!SameNumber(a.AvgFishPerTrip, b.AvgFishPerTrip) ||
      !SameNumber(a.AvgFishWeightOz, b.AvgFishWeightOz) || !SameNumber(a.MaxSize, b.MaxSize) ||
      !SameNumber(a.AvgLargestOz, b.AvgLargestOz) || !SameNumber(a.AvgSize, b.AvgSize))
    FUZZ_FAIL();
}

void CheckCsv(const std::string& csv, std::size_t count) {
  std::vector<records::CsvRow> rows;
  std::string error;
  long errorLine = 0;
  if (!records::ReadCsv(csv, rows, error, errorLine)) FUZZ_FAIL();
  if (rows.size() != count + 1) FUZZ_FAIL();
  for (const records::CsvRow& row : rows)
    if (row.Cells.size() != rows[0].Cells.size()) FUZZ_FAIL();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzz::ScratchDir("logviews");
  logPath = dir + "/LOG.DBF";
  foundPath = dir + "/FOUND.DBF";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool moon = data[0] & 1;
  const unsigned parts = 1 + (data[0] >> 1 & 3) % 3;
  std::size_t at = 2;
  std::vector<std::uint8_t> raw;
  for (std::size_t i = 0; i < std::size_t(data[1] % 32) && at < size; ++i)
    raw.push_back(data[at++]);
  const std::string log(reinterpret_cast<const char*>(data + at), size - at);
  const std::size_t count = log.size() / RECORD;
  std::vector<std::uint32_t> places;
  for (std::uint8_t p : raw)
    if (count > 0) places.push_back(std::uint32_t(p % count));
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  std::string found;
  for (std::uint32_t p : places) found.append(log, std::size_t(p) * RECORD, RECORD);
  fuzz::WriteBytes(logPath, log);
  fuzz::WriteBytes(foundPath, found);
  const records::MoonAge age = moon ? records::MoonAge(MoonAgeOf) : records::MoonAge();

  const records::WhatWorked whole = records::ComputeWhatWorked(logPath, age);
  CheckWorked(whole, count, moon);
  Same(whole, records::ComputeWhatWorkedInRanges(logPath, age, parts));
  Same(records::ComputeWhatWorked(logPath, age, &places),
       records::ComputeWhatWorked(foundPath, age));

  if (!found.empty())
    Same(records::ComputeSummary(logPath, &places), records::ComputeSummary(foundPath));

  std::string csv, foundCsv, placesCsv;
  long trips = -1, foundTrips = -1, placesTrips = -1;
  if (!records::TripLogCsv(logPath, csv, trips) || trips != long(count)) FUZZ_FAIL();
  CheckCsv(csv, count);
  if (!records::TripLogCsv(logPath, placesCsv, placesTrips, &places) ||
      !records::TripLogCsv(foundPath, foundCsv, foundTrips))
    FUZZ_FAIL();
  if (placesTrips != foundTrips || placesCsv != foundCsv) FUZZ_FAIL();
  return 0;
}
