#include "records/workedcount.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <thread>

#include "records/tripblocks.h"
#include "tui/tui.h"

namespace records::worked {
namespace {

constexpr std::size_t RECORD = app::TRIP_RECORD_SIZE;

// A field read as three words from its offset; the bytes after it (inside
// the record) masked off.
struct FieldBytes {
  std::size_t offset, width;
  std::uint64_t mask[3];
};
constexpr FieldBytes BytesOf(app::TripField f) {
  const auto& info = app::FieldInfo(f);
  FieldBytes b{std::size_t(info.Offset), std::size_t(info.Width), {0, 0, 0}};
  for (std::size_t w = 0; w < 3; ++w) {
    std::size_t bytes = std::min<std::size_t>(b.width - std::min(b.width, w * 8), 8);
    b.mask[w] = bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
  }
  return b;
}
constexpr std::array<FieldBytes, TALLIED.size()> FIELDS = {
    BytesOf(TALLIED[0]), BytesOf(TALLIED[1]), BytesOf(TALLIED[2]),
    BytesOf(TALLIED[3]), BytesOf(TALLIED[4]), BytesOf(TALLIED[5])};
static_assert([] {
  for (const FieldBytes& b : FIELDS)
    if (b.width > KEY_BYTES || b.offset + KEY_BYTES > RECORD) return false;
  return true;
}());
constexpr std::size_t FISH_AT = std::size_t(app::FieldInfo(app::TripField::FishCaught).Offset);

std::uint64_t Mix(const std::uint64_t k[3]) {
  std::uint64_t h = (k[0] * 0x9E3779B97F4A7C15ull) ^
                    ((k[1] + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full) ^
                    ((k[2] + 0x85EBCA77C2B2AE63ull) * 0x165667B19E3779F9ull);
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 32);
}

void Grow(Tallies& t) {
  std::vector<Tally> old(t.slots.size() * 2);
  old.swap(t.slots);
  const std::size_t mask = t.slots.size() - 1;
  for (const Tally& s : old) {
    if (s.trips == 0) continue;
    std::size_t i = Mix(s.key) & mask;
    while (t.slots[i].trips != 0) i = (i + 1) & mask;
    t.slots[i] = s;
  }
}

// Adds `add` (at least one trip) to the tally of its key.
void Add(Tallies& t, const Tally& add) {
  const std::uint64_t* k = add.key;
  const std::uint64_t hash = Mix(k);
  for (;;) {
    const std::size_t mask = t.slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Tally& s = t.slots[i];
      if (s.trips == 0) {
        if (2 * (t.count + 1) > t.slots.size()) break;
        s = add;
        ++t.count;
        return;
      }
      if (s.key[0] == k[0] && s.key[1] == k[1] && s.key[2] == k[2]) {
        s.trips += add.trips;
        s.fish += add.fish;
        s.first = std::min(s.first, add.first);
        return;
      }
    }
    Grow(t);
  }
}

// Whole records of one range of the log, read in blocks that stay in the
// core's cache while they are counted.
constexpr std::size_t BLOCK_RECORDS = 256;
// A range is worth a thread from this many trips (10 MB) on.
constexpr std::size_t RANGE_LEAST = 16384;
constexpr unsigned RANGES_MOST = 4;

struct Range {
  std::size_t from = 0, to = 0;  // record numbers
  Pass pass;
  bool whole = false;  // read to its end
  std::exception_ptr failure;
};

void CountRange(int fd, Range& r) {
  try {
    std::vector<std::uint8_t> block(std::min(BLOCK_RECORDS, r.to - r.from) * RECORD);
    r.pass.next = r.from;
    for (std::size_t at = r.from; at < r.to;) {
      std::size_t want = std::min(BLOCK_RECORDS, r.to - at) * RECORD, got = 0;
      // An error, or the file shrank meanwhile: the whole records read count.
      bool ok = tui::ReadAt(fd, std::int64_t(at * RECORD), block.data(), want, got) && got == want;
      CountTrips(r.pass, block.data(), got / RECORD);
      at += got / RECORD;
      if (!ok) return;
    }
    r.whole = true;
  } catch (...) {
    r.failure = std::current_exception();
  }
}

void AddPass(Pass& into, const Pass& from) {
  into.trips += from.trips;
  into.fish += from.fish;
  for (std::size_t f = 0; f < TALLIED.size(); ++f)
    for (const Tally& t : from.tallies[f].slots)
      if (t.trips != 0) Add(into.tallies[f], t);
}

// The log's records [0, records) in `count` ranges, the first on this
// thread; a range that gets no thread is counted here too. The ranges are
// added in order up to the first one not read whole, as one pass would stop.
bool CountRanges(int fd, std::size_t records, unsigned count, Pass& pass) {
  std::vector<Range> ranges(count);
  for (std::size_t i = 0; i < count; ++i)
    ranges[i].from = records * i / count, ranges[i].to = records * (i + 1) / count;
  std::vector<std::thread> threads;
  threads.reserve(count);
  std::size_t started = 1;
  try {
    for (; started < count; ++started)
      threads.emplace_back(CountRange, fd, std::ref(ranges[started]));
  } catch (...) {
    // No more threads to be had (or not the memory for one): the ranges
    // left are counted here, and a real shortage shows there.
  }
  CountRange(fd, ranges[0]);
  for (std::size_t i = started; i < count; ++i) CountRange(fd, ranges[i]);
  for (std::thread& t : threads) t.join();
  for (Range& r : ranges) {
    if (r.failure) std::rethrow_exception(r.failure);
    if (&r == &ranges[0])
      pass = std::move(r.pass);
    else
      AddPass(pass, r.pass);
    if (!r.whole) return false;
  }
  return true;
}

unsigned RangesFor(std::size_t records) {
  std::size_t most = std::min<std::size_t>(RANGES_MOST, std::thread::hardware_concurrency());
  return unsigned(
      std::clamp<std::size_t>(records / RANGE_LEAST, 1, std::max<std::size_t>(most, 1)));
}

}  // namespace

std::string_view ValueOf(const Tally& t, std::size_t f) {
  return std::string_view(reinterpret_cast<const char*>(t.key), FIELDS[f].width);
}

void CountTrips(Pass& pass, const std::uint8_t* records, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    const std::uint8_t* rec = records + n * RECORD;
    const std::int64_t fish = tui::GetInt16LE(rec + FISH_AT);
    for (std::size_t f = 0; f < FIELDS.size(); ++f) {
      Tally t{{0, 0, 0}, 1, fish, pass.next};
      std::memcpy(t.key, rec + FIELDS[f].offset, sizeof t.key);
      for (std::size_t w = 0; w < 3; ++w) t.key[w] &= FIELDS[f].mask[w];
      Add(pass.tallies[f], t);
    }
    ++pass.trips;
    ++pass.next;
    pass.fish += fish;
  }
}

bool CountLog(const std::string& path, const std::vector<std::uint32_t>* places, unsigned ranges,
              Pass& pass) {
  auto each = [&](const std::uint8_t* records, std::size_t count) {
    CountTrips(pass, records, count);
  };
  if (places) return ReadTripBlocks(path, places, each);
  if (ranges == 0) {
    // A log too small to split (or not there) is read as every other
    // whole-log reader reads it, errors and all.
    std::error_code error;
    std::uintmax_t bytes = std::filesystem::file_size(path, error);
    ranges = error ? 1 : RangesFor(std::size_t(bytes / RECORD));
  }
  if (ranges == 1) return ReadTripBlocks(path, each);
  int fd = -1;
  std::int64_t size = 0;
  if (!tui::OpenFile(path, O_RDONLY, fd) || !tui::FileSize(fd, size)) {
    tui::CloseFile(fd);
    return false;
  }
  const std::size_t records = std::size_t(size) / RECORD;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  bool ok = false;
  try {
    ok = CountRanges(fd, records,
                     unsigned(std::min<std::size_t>(ranges, std::max<std::size_t>(records, 1))),
                     pass);
  } catch (...) {
    tui::CloseFile(fd);
    throw;
  }
  tui::CloseFile(fd);
  return ok;
}

}  // namespace records::worked
