// The trip log's block readers over any log: the fished days of the month
// calendar, and the records at a set of places (the trips Find trips found,
// for their summary, What worked, printout and export).
//
// The first byte chooses: its low five bits all set, the log is the rest
// repeated to 1,025 trips, so a read crosses a block's end. The next byte
// gives how many places follow (two bytes each, taken modulo the trips plus
// two, so some lie past the end); the rest is the log. Each fished day is a
// real date whose first trip, trips and fish are those of the records
// carrying it, in date order; every trip with a real date is on its day.
// The records at places are those records, in the order asked, and a place
// past the end stops the reading with a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/tripdays.h"
#include "app/triprecord.h"
#include "fuzz_util.h"
#include "records/tripblocks.h"
#include "records/tripdays.h"
#include "tui/tui_bytes.h"

namespace {

constexpr std::size_t RECORD = app::TRIP_RECORD_SIZE;
std::string logPath;

std::string DateText(std::int32_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", int(date / 100 % 100), int(date % 100),
                int(date / 10000));
  return text;
}

void CheckDays(const std::string& log) {
  const auto& dateField = app::FieldInfo(app::TripField::TripDate);
  const auto& fishField = app::FieldInfo(app::TripField::FishCaught);
  const app::TripDays& days = records::LogTripDays(logPath);
  if (!days.Readable) FUZZ_FAIL();
  // The days as the records give them, the first trip of each kept.
  std::map<std::int32_t, app::TripDay> want;
  for (std::size_t r = 0; r < log.size() / RECORD; ++r) {
    const char* trip = log.data() + r * RECORD;
    const std::int32_t date =
        records::TripDayOf(std::string_view(trip + dateField.Offset, std::size_t(dateField.Width)));
    if (date == 0) continue;
    app::TripDay& d = want.try_emplace(date, app::TripDay{date, long(r) + 1, 0, 0}).first->second;
    ++d.Trips;
    d.Fish += tui::GetInt16LE(reinterpret_cast<const std::uint8_t*>(trip) + fishField.Offset);
  }
  if (days.Days.size() != want.size()) FUZZ_FAIL();
  std::size_t i = 0;
  for (const auto& [date, d] : want) {
    const app::TripDay& got = days.Days[i++];
    if (got.Date != date || got.FirstRecord != d.FirstRecord || got.Trips != d.Trips ||
        got.Fish != d.Fish)
      FUZZ_FAIL();
    // A day is a real date: written as the forms write it, it reads back.
    if (records::TripDayOf(DateText(date)) != date) FUZZ_FAIL();
  }
}

void CheckPlaces(const std::string& log, const std::vector<std::uint32_t>& places) {
  const std::size_t count = log.size() / RECORD;
  std::string got;
  const bool ok =
      records::ReadTripBlocks(logPath, &places, [&](const std::uint8_t* records, std::size_t n) {
        if (n == 0 || n > 1024) FUZZ_FAIL();
        got.append(reinterpret_cast<const char*>(records), n * RECORD);
      });
  std::string want;
  bool inside = true;
  for (std::uint32_t p : places) {
    if (p >= count) {
      inside = false;
      break;
    }
    want.append(log, std::size_t(p) * RECORD, RECORD);
  }
  if (ok != inside) FUZZ_FAIL();
  // A failed reading hands over whole records read before it, no others.
  if (ok ? got != want : want.compare(0, got.size(), got) != 0) FUZZ_FAIL();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logPath = fuzz::ScratchDir("tripdays") + "/LOG.DBF";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool tiled = (data[0] & 31) == 31;
  const std::size_t placeCount = data[1] % 64;
  std::size_t at = 2;
  std::vector<std::uint16_t> raw;
  for (std::size_t i = 0; i < placeCount && at + 1 < size; ++i, at += 2)
    raw.push_back(std::uint16_t(data[at] | data[at + 1] << 8));
  // Kept from input to input, so a long log costs no new memory each time.
  static std::string log;
  log.assign(reinterpret_cast<const char*>(data + at), size - at);
  if (tiled && !log.empty()) {
    while (log.size() < 1025 * RECORD) log += log;
    log.resize(1025 * RECORD + log.size() % RECORD);
  }
  fuzz::WriteBytes(logPath, log);
  const std::size_t count = log.size() / RECORD;
  std::vector<std::uint32_t> places;
  for (std::uint16_t p : raw) places.push_back(std::uint32_t(p % (count + 2)));

  CheckDays(log);
  CheckPlaces(log, places);
  return 0;
}
