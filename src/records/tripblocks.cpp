#include "records/tripblocks.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/triprecord.h"
#include "tui/tui_file.h"

namespace records {

namespace {
constexpr std::size_t BLOCK_RECORDS = 1024;
// Places at most this many records apart are read in one piece: reading the
// trips between costs less than another read call.
constexpr std::uint32_t NEAR_RECORDS = 8;
constexpr std::size_t RECORD = app::TRIP_RECORD_SIZE;

int OpenLog(const std::string& path, std::size_t& records) {
  int fd = -1;
  std::int64_t size = 0;
  if (!tui::OpenFile(path, O_RDONLY, fd) || !tui::FileSize(fd, size)) {
    tui::CloseFile(fd);
    return -1;
  }
  records = std::size_t(size / app::TRIP_RECORD_SIZE);
  return fd;
}

// Reads the records at places[from..] that lie within one block's reach
// into `span`, copies them back to back into `out`; the index after them.
std::size_t ReadNearPlaces(int fd, std::size_t inFile, const std::vector<std::uint32_t>& places,
                           std::size_t from, std::vector<std::uint8_t>& span,
                           std::vector<std::uint8_t>& out, std::size_t& count, bool& ok) {
  const std::uint32_t first = places[from];
  std::size_t to = from + 1;
  while (to < places.size() && count + (to - from) < BLOCK_RECORDS &&
         places[to] >= places[to - 1] && places[to] - places[to - 1] <= NEAR_RECORDS &&
         places[to] - first < BLOCK_RECORDS && places[to] < inFile)
    ++to;
  const std::size_t records = std::size_t(places[to - 1] - first) + 1;
  span.resize(records * RECORD);
  if (!tui::ReadExactly(fd, std::int64_t(first) * std::int64_t(RECORD), span.data(), span.size())) {
    ok = false;
    return to;
  }
  for (std::size_t k = from; k < to; ++k, ++count)
    std::memcpy(out.data() + count * RECORD, span.data() + (places[k] - first) * RECORD, RECORD);
  return to;
}

bool ReadPlaces(int fd, std::size_t inFile, const std::vector<std::uint32_t>& places,
                const TripBlockFn& each) {
  std::vector<std::uint8_t> out(std::min(places.size(), BLOCK_RECORDS) * RECORD), span;
  std::size_t count = 0, i = 0;
  bool ok = true;
  while (i < places.size() && ok) {
    if (places[i] >= inFile) {
      ok = false;  // the log is shorter now than when the trips were found
      break;
    }
    i = ReadNearPlaces(fd, inFile, places, i, span, out, count, ok);
    if (ok && (count == BLOCK_RECORDS || i == places.size())) {
      each(out.data(), count);
      count = 0;
    }
  }
  if (!ok && count > 0) each(out.data(), count);
  return ok;
}

}  // namespace

bool ReadTripBlocks(const std::string& path, const TripBlockFn& each) {
  std::size_t left = 0;
  int fd = OpenLog(path, left);
  if (fd < 0) return false;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::vector<std::uint8_t> block(std::min(left, BLOCK_RECORDS) * RECORD);
  bool ok = true;
  while (left > 0 && ok) {
    std::size_t want = std::min(left, BLOCK_RECORDS) * RECORD, got = 0;
    // An error, or the file shrank meanwhile.
    ok = tui::ReadNext(fd, block.data(), want, got) && got == want;
    std::size_t whole = got / RECORD;
    if (whole > 0) each(block.data(), whole);
    left -= whole;
  }
  tui::CloseFile(fd);
  return ok;
}

bool ReadTripBlocks(const std::string& path, const std::vector<std::uint32_t>* places,
                    const TripBlockFn& each) {
  if (!places) return ReadTripBlocks(path, each);
  std::size_t inFile = 0;
  int fd = OpenLog(path, inFile);
  if (fd < 0) return false;
  bool ok = ReadPlaces(fd, inFile, *places, each);
  tui::CloseFile(fd);
  return ok;
}

}  // namespace records
