// A log's dates are read with the block reader (about a thousand trips a
// read) and only the date and fish fields of each trip are looked at, so a
// log of years of trips is counted in one quick pass. The result is kept
// with the file's identity; the next calendar over the same, unchanged log
// takes it from there.
#include "records/tripdays.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>

#include "app/dates.h"
#include "app/triprecord.h"
#include "records/tripblocks.h"
#include "tui/tui.h"

namespace records {
namespace {

// What tells one state of a file from another: a change by this program or
// another one gives a new modification time, change time or length.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0, changed = 0;  // nanoseconds since 1970
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(const std::string& path, FileIdentity& id) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  id.changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return true;
}

struct Cache {
  bool valid = false;
  std::string path;
  FileIdentity id;
  app::TripDays days;
};
Cache cache;
long passes = 0;

int Digits(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool ReadDays(const std::string& path, app::TripDays& out) {
  const auto& dateField = app::FieldInfo(app::TripField::TripDate);
  const auto& fishField = app::FieldInfo(app::TripField::FishCaught);
  std::unordered_map<std::int32_t, std::size_t> where;
  long record = 0;
  bool ok = ReadTripBlocks(path, [&](const std::uint8_t* records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* trip = records + i * app::TRIP_RECORD_SIZE;
      ++record;
      const std::int32_t date = TripDayOf(std::string_view(
          reinterpret_cast<const char*>(trip + dateField.Offset), std::size_t(dateField.Width)));
      if (date == 0) continue;
      auto [at, added] = where.try_emplace(date, out.Days.size());
      if (added) out.Days.push_back({date, record, 0, 0});
      app::TripDay& d = out.Days[at->second];
      ++d.Trips;
      d.Fish += tui::GetInt16LE(trip + fishField.Offset);
    }
  });
  std::sort(out.Days.begin(), out.Days.end(),
            [](const app::TripDay& a, const app::TripDay& b) { return a.Date < b.Date; });
  return ok;
}

}  // namespace

// The trip forms and the CSV import take a date only as "mm-dd-yyyy" of a
// real day from 1583 on; any other text in the field is no date here either.
std::int32_t TripDayOf(std::string_view text) {
  if (text.size() < 10 || text[2] != '-' || text[5] != '-') return 0;
  int month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
  if (month < 1 || month > 12 || day < 1 || year < app::LOWEST_YEAR) return 0;
  return day <= tui::DaysInMonth(month, year) ? app::TripDayDate(month, day, year) : 0;
}

long TripDaysPasses() { return passes; }

const app::TripDays& LogTripDays(const std::string& path) {
  FileIdentity before;
  if (!IdentityOf(path, before)) {
    cache = Cache{};  // no log (yet): no fished days
    return cache.days;
  }
  if (cache.valid && cache.path == path && cache.id == before) return cache.days;
  const std::time_t started = std::time(nullptr);
  ++passes;
  app::TripDays days;
  days.Readable = ReadDays(path, days);
  FileIdentity after;
  const bool same = IdentityOf(path, after) && after == before;
  // A change in the same tick of the file system's clock as the one read
  // here would leave the times as they are: trust the identity only for a
  // file that had not been written for a while.
  const bool settled = before.modified / 1000000000LL + 2 < started;
  cache = Cache{days.Readable && same && settled, path, before, std::move(days)};
  return cache.days;
}

}  // namespace records
