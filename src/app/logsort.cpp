// Rewriting a whole trip log in the order of a sort key without holding the
// log in memory: one pass of block reads builds a 16-byte order image of each
// trip's key (plus the key's bytes beyond the image's 12 for a long text
// key), the images are sorted, and the new file beside the log is written by
// copying the trips in that order out of a read-only mapping of the log.
// Memory is the images and a few megabytes of blocks, whatever the log's size.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "app/dialogs.h"
#include "app/sortfile.h"
#include "app/triprecord.h"
#include "tui/tui_bytes.h"
#include "tui/tui_file.h"

namespace app {

namespace {

constexpr std::size_t BLOCK_RECORDS = 4096;  // about 3 MB a read or a write
constexpr int DATE_WIDTH = 10;
constexpr int IMAGE_BYTES = 12;
constexpr std::size_t PREFETCH_AHEAD = 16;  // records

// A trip's place in the sort: the first 12 bytes of its key's order bytes,
// 8 in `hi` and 4 in the top half of `low`, and its place in the log in the
// bottom half, so that comparing (hi, low) orders by the key and then the
// place.
struct Image {
  std::uint64_t hi;
  std::uint64_t low;
  std::uint32_t Place() const { return std::uint32_t(low); }
};
static_assert(sizeof(Image) == 16);

// What is sorted on, and which records the new log holds: every record of
// the log but `removed` (0-based, -1 for none), whose place the last record
// takes.
struct SortJob {
  int offset = 0, length = 0, kind = KIND_TEXT;
  bool descending = false;
  long records = 0;  // in the log
  long removed = -1;
  // The key's bytes after the image's first 12, `extra` for each record.
  std::size_t extra = 0;
  std::vector<std::uint8_t> rest;
  std::vector<Image> images;
  // A trip's place among the new log's trips, and the record that holds it.
  std::uint32_t PlaceOf(long record) const {
    return std::uint32_t(removed >= 0 && record == records - 1 ? removed : record);
  }
  long RecordOf(std::uint32_t place) const {
    return removed >= 0 && long(place) == removed ? records - 1 : long(place);
  }
};

// The key of `rec` as bytes whose order as unsigned text is the key's order:
// the date year first ("yyyymm-dd-") under a key that covers it, an integer
// or IEEE value by its order bits, big-endian, an unsigned key's bytes last
// to first. Complemented for a descending sort.
void OrderBytes(const SortJob& job, const std::uint8_t* rec, std::uint8_t* out) {
  std::uint8_t head[TRIP_RECORD_SIZE];
  const std::uint8_t* key = rec + job.offset;
  if (job.offset < DATE_WIDTH) {
    std::size_t end = std::size_t(std::max(job.offset + job.length, DATE_WIDTH));
    std::copy(rec, rec + end, head);
    std::copy(rec + 6, rec + DATE_WIDTH, head);
    std::copy(rec, rec + 6, head + 4);
    key = head + job.offset;
  }
  const int n = job.length;
  std::uint64_t bits = 0;
  switch (job.kind) {
    case KIND_TEXT:
      std::copy(key, key + n, out);
      break;
    case KIND_INT16:
      bits = std::uint16_t(tui::GetInt16LE(key)) ^ 0x8000u;
      break;
    case KIND_SINGLE: {
      std::uint32_t u = tui::GetUint32LE(key);
      bits = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
      break;
    }
    case KIND_DOUBLE: {
      std::uint64_t u = tui::GetUint64LE(key);
      bits = (u & 0x8000000000000000ull) ? ~u : (u | 0x8000000000000000ull);
      break;
    }
    default:
      std::reverse_copy(key, key + n, out);
      break;
  }
  if (job.kind == KIND_INT16 || job.kind == KIND_SINGLE || job.kind == KIND_DOUBLE)
    for (int i = 0; i < n; ++i) out[i] = std::uint8_t(bits >> (8 * (n - 1 - i)));
  if (job.descending)
    for (int i = 0; i < n; ++i) out[i] = std::uint8_t(~out[i]);
}

// The kind that is compared: a signed kind only over a field of its width.
int EffectiveKind(int kind, int length) {
  if ((kind == KIND_INT16 && length == 2) || (kind == KIND_SINGLE && length == 4) ||
      (kind == KIND_DOUBLE && length == 8) || kind == KIND_TEXT)
    return kind;
  return KIND_UNSIGNED;
}

void AddImage(SortJob& job, const std::uint8_t* rec, std::uint32_t place) {
  std::uint8_t key[TRIP_RECORD_SIZE];
  OrderBytes(job, rec, key);
  if (job.length < IMAGE_BYTES) std::fill(key + job.length, key + IMAGE_BYTES, 0);
  Image im{0, 0};
  for (int i = 0; i < 8; ++i) im.hi = (im.hi << 8) | key[i];
  for (int i = 8; i < IMAGE_BYTES; ++i) im.low = (im.low << 8) | key[i];
  im.low = (im.low << 32) | place;
  if (job.extra > 0)
    std::copy_n(key + IMAGE_BYTES, job.extra, job.rest.data() + std::size_t(place) * job.extra);
  job.images.push_back(im);
}

bool ReadAt(int fd, std::uint8_t* to, std::size_t want, off_t at, std::string& error) {
  tui::FileStatus s = tui::ReadExactly(fd, at, to, want);
  if (s) return true;
  error = s.error == tui::FILE_SHORT ? "the log was cut short while it was read" : s.Why();
  return false;
}

// The images of every record of the new log, from block reads of the log.
bool BuildImages(int fd, SortJob& job, std::string& error) {
  std::vector<std::uint8_t> block(std::min<std::size_t>(std::size_t(job.records), BLOCK_RECORDS) *
                                  TRIP_RECORD_SIZE);
  for (long first = 0; first < job.records; first += long(BLOCK_RECORDS)) {
    long count = std::min(job.records - first, long(BLOCK_RECORDS));
    if (!ReadAt(fd, block.data(), std::size_t(count) * TRIP_RECORD_SIZE,
                off_t(first) * TRIP_RECORD_SIZE, error))
      return false;
    for (long i = 0; i < count; ++i)
      if (first + i != job.removed)
        AddImage(job, block.data() + std::size_t(i) * TRIP_RECORD_SIZE, job.PlaceOf(first + i));
  }
  return true;
}

// Key order, then the record's place in the log, so that equal keys keep
// their order.
void SortImages(SortJob& job) {
  const std::size_t extra = job.extra;
  const std::uint8_t* rest = job.rest.data();
  if (extra == 0) {
    std::sort(job.images.begin(), job.images.end(), [](const Image& a, const Image& b) {
      return a.hi != b.hi ? a.hi < b.hi : a.low < b.low;
    });
    return;
  }
  std::sort(job.images.begin(), job.images.end(), [&](const Image& a, const Image& b) {
    if (a.hi != b.hi) return a.hi < b.hi;
    if ((a.low >> 32) != (b.low >> 32)) return a.low < b.low;
    int r = std::memcmp(rest + std::size_t(a.Place()) * extra,
                        rest + std::size_t(b.Place()) * extra, extra);
    return r != 0 ? r < 0 : a.low < b.low;
  });
}

// The log's records read by number: from a read-only mapping of the log
// (page cache, no copy of the log in the program's memory), or by pread
// where the log cannot be mapped.
struct LogRecords {
  int fd = -1;
  std::size_t bytes = 0;
  const std::uint8_t* map = nullptr;
  LogRecords(int file, long records) : fd(file), bytes(std::size_t(records) * TRIP_RECORD_SIZE) {
    if (bytes == 0) return;
    void* m = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (m != MAP_FAILED) map = static_cast<const std::uint8_t*>(m);
  }
  ~LogRecords() {
    if (map) munmap(const_cast<std::uint8_t*>(map), bytes);
  }
  LogRecords(const LogRecords&) = delete;
  LogRecords& operator=(const LogRecords&) = delete;
  // Asks the processor for a record a little ahead of its copy: the trips
  // come from all over the log, and each would otherwise wait for memory.
  void Prefetch(long record) const {
    if (!map) return;
    const std::uint8_t* p = map + std::size_t(record) * TRIP_RECORD_SIZE;
    for (int line = 0; line < TRIP_RECORD_SIZE; line += 64) __builtin_prefetch(p + line);
  }
  bool Copy(long record, std::uint8_t* to, std::string& error) const {
    if (map) {
      std::memcpy(to, map + std::size_t(record) * TRIP_RECORD_SIZE, TRIP_RECORD_SIZE);
      return true;
    }
    return ReadAt(fd, to, TRIP_RECORD_SIZE, off_t(record) * TRIP_RECORD_SIZE, error);
  }
};

// Writes the records in sorted order, then the bytes after the last whole
// record, to the new file.
bool WriteSortedRecords(int log, const SortJob& job, std::size_t tail, int out,
                        std::string& error) {
  LogRecords source(log, job.records);
  std::vector<std::uint8_t> block(
      std::max<std::size_t>(std::min(job.images.size(), BLOCK_RECORDS), 1) * TRIP_RECORD_SIZE);
  for (std::size_t first = 0; first < job.images.size(); first += BLOCK_RECORDS) {
    std::size_t count = std::min(job.images.size() - first, BLOCK_RECORDS);
    for (std::size_t i = 0; i < count; ++i) {
      if (first + i + PREFETCH_AHEAD < job.images.size())
        source.Prefetch(job.RecordOf(job.images[first + i + PREFETCH_AHEAD].Place()));
      if (!source.Copy(job.RecordOf(job.images[first + i].Place()),
                       block.data() + i * TRIP_RECORD_SIZE, error))
        return false;
    }
    if (tui::FileStatus s = tui::WriteNext(out, block.data(), count * TRIP_RECORD_SIZE); !s) {
      error = s.Why();
      return false;
    }
  }
  if (tail == 0) return true;
  if (!ReadAt(log, block.data(), tail, off_t(job.records) * TRIP_RECORD_SIZE, error)) return false;
  tui::FileStatus s = tui::WriteNext(out, block.data(), tail);
  if (!s) error = s.Why();
  return bool(s);
}

bool WriteSorted(int log, const SortJob& job, std::size_t tail, int out, std::string& error) {
  try {
    return WriteSortedRecords(log, job, tail, out, error);
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
    return false;
  }
}

// Builds and sorts the images; false with `error` (also when the memory for
// them cannot be had).
bool PlanSort(int fd, SortJob& job, std::string& error) {
  try {
    job.extra = std::size_t(std::max(job.length - IMAGE_BYTES, 0));
    job.rest.resize(std::size_t(job.records) * job.extra);
    job.images.reserve(std::size_t(job.records));
    if (!BuildImages(fd, job, error)) return false;
    SortImages(job);
    return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
    return false;
  }
}

}  // namespace

SortOutcome RewriteTripLog(const std::string& path, int keyOffset, int keyLength, int kind,
                           int order, long removeRecord, std::string& error, tui::FileLock* held) {
  tui::FileLock own;
  if (!held) {
    tui::FileStatus lock = tui::LockFile(path, own);
    if (!lock) {
      error = lock.error == tui::FILE_BUSY ? std::string(FILE_IN_USE_MESSAGE) : lock.Why();
      return lock.error == tui::FILE_BUSY ? SortOutcome::Busy : SortOutcome::Failed;
    }
    held = &own;
  }
  std::int64_t size = 0;
  if (tui::FileStatus s = tui::FileSize(held->fd, size); !s) {
    error = s.Why();
    return SortOutcome::Failed;
  }
  const long n = long(size / TRIP_RECORD_SIZE);
  const std::size_t tail = std::size_t(size % TRIP_RECORD_SIZE);
  if (n > long(std::numeric_limits<std::uint32_t>::max())) {
    error = "the log holds too many trips to sort";
    return SortOutcome::Failed;
  }
  if (removeRecord < 0) removeRecord = n;  // the last record
  if (removeRecord > n) {
    error = "the record is no longer in the file";
    return SortOutcome::Failed;
  }
  if (keyLength <= 0 || keyOffset < 0 || keyOffset + keyLength > TRIP_RECORD_SIZE)
    keyOffset = 0, keyLength = 0;  // no key: the order stays as it is
  SortJob job;
  job.offset = keyOffset;
  job.length = keyLength;
  job.kind = EffectiveKind(kind, keyLength);
  job.descending = order == SORT_ORDER_DESCENDING;
  job.records = n;
  job.removed = removeRecord - 1;
  if (!PlanSort(held->fd, job, error)) return SortOutcome::Failed;
  std::string why;  // the sort's own reason ("not enough memory"), when it gives one
  tui::FileStatus replaced = tui::ReplaceFileWith(
      path,
      [&](int out) {
        return WriteSorted(held->fd, job, tail, out, why) ? tui::FileOk() : tui::FileFailed(EIO);
      },
      held);
  if (!replaced) error = why.empty() ? replaced.Why() : why;
  return replaced ? SortOutcome::Sorted : SortOutcome::Failed;
}

}  // namespace app
