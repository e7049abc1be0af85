// Rewriting a whole trip log in the order of a sort key without holding the
// log in memory: block reads of the log (on a few threads, each over its own
// stretch of the log) build a 16-byte order image of each trip's key (plus
// the key's bytes beyond the image's 12 for a long text key) and sort their
// stretch's images; the sorted stretches are merged, and the new file beside
// the log is written from them (logsortwrite.cpp). Memory is the images and
// a few blocks of a few megabytes, whatever the log's size.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "app/dialogs.h"
#include "app/logsort_job.h"
#include "app/sortfile.h"
#include "app/triprecord.h"
#include "app/workers.h"
#include "tui/tui_bytes.h"
#include "tui/tui_file.h"

namespace app {

namespace logsort {

unsigned Workers() { return WorkerCount(MOST_WORKERS); }

bool ReadLogAt(int fd, std::uint8_t* to, std::size_t want, std::int64_t at, std::string& error) {
  tui::FileStatus s = tui::ReadExactly(fd, at, to, want);
  if (s) return true;
  error = s.error == tui::FILE_SHORT ? "the log was cut short while it was read" : s.Why();
  return false;
}

}  // namespace logsort

namespace {

using logsort::BLOCK_BYTES;
using logsort::BLOCK_RECORDS;
using logsort::Image;
using logsort::SortJob;

constexpr int DATE_WIDTH = 10;
constexpr int IMAGE_BYTES = 12;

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

// The image of the trip `rec` at `place`; the key's bytes after the image's
// go to the job's rest.
Image MakeImage(SortJob& job, const std::uint8_t* rec, std::uint32_t place) {
  std::uint8_t key[TRIP_RECORD_SIZE];
  OrderBytes(job, rec, key);
  if (job.length < IMAGE_BYTES) std::fill(key + job.length, key + IMAGE_BYTES, 0);
  Image im{0, 0};
  for (int i = 0; i < 8; ++i) im.hi = (im.hi << 8) | key[i];
  for (int i = 8; i < IMAGE_BYTES; ++i) im.low = (im.low << 8) | key[i];
  im.low = (im.low << 32) | place;
  if (job.extra > 0)
    std::copy_n(key + IMAGE_BYTES, job.extra, job.rest.get() + std::size_t(place) * job.extra);
  return im;
}

// The order of the images: key, then the trip's place in the new log, so
// that equal keys keep their order. Every image is unique.
struct ImageOrder {
  const std::uint8_t* rest;
  std::size_t extra;
  bool operator()(const Image& a, const Image& b) const {
    if (a.hi != b.hi) return a.hi < b.hi;
    if (extra == 0 || (a.low >> 32) != (b.low >> 32)) return a.low < b.low;
    int r = std::memcmp(rest + std::size_t(a.Place()) * extra,
                        rest + std::size_t(b.Place()) * extra, extra);
    return r != 0 ? r < 0 : a.low < b.low;
  }
};

// Where the image of record `record` goes: the records in their order, less
// the removed one (the images of one stretch of the log stay together).
std::size_t SlotOf(const SortJob& job, long record) {
  return std::size_t(job.removed >= 0 && record > job.removed ? record - 1 : record);
}

// The images of every trip of the new log, from block reads of the log:
// part p of `parts` reads the p-th stretch of the log's blocks into its own
// buffer and sorts its stretch's images. `bounds` gets where each sorted
// stretch starts (and the end).
bool BuildSortedStretches(int fd, SortJob& job, logsort::BlockPool& pool, unsigned parts,
                          std::vector<std::size_t>& bounds, std::string& error) {
  const std::size_t blocks = (std::size_t(job.records) + BLOCK_RECORDS - 1) / BLOCK_RECORDS;
  const ImageOrder order{job.rest.get(), job.extra};
  auto firstBlock = [&](unsigned p) { return blocks * p / parts; };
  bounds.clear();
  for (unsigned p = 0; p <= parts; ++p)
    bounds.push_back(SlotOf(job, std::min(long(firstBlock(p) * BLOCK_RECORDS), job.records)));
  bounds.back() = job.count;
  std::mutex lock;
  bool failed = false;
  RunTogether(parts, [&](unsigned part) {
    std::uint8_t* block = pool[part]->bytes;
    std::string why;
    for (std::size_t b = firstBlock(part); b < firstBlock(part + 1); ++b) {
      const long first = long(b * BLOCK_RECORDS);
      const long count = std::min(job.records - first, long(BLOCK_RECORDS));
      if (!logsort::ReadLogAt(fd, block, std::size_t(count) * TRIP_RECORD_SIZE,
                              std::int64_t(first) * TRIP_RECORD_SIZE, why)) {
        std::lock_guard<std::mutex> held(lock);
        if (!failed) error = why;
        failed = true;
        return;
      }
      for (long i = 0; i < count; ++i)
        if (first + i != job.removed)
          job.images[SlotOf(job, first + i)] =
              MakeImage(job, block + std::size_t(i) * TRIP_RECORD_SIZE, job.PlaceOf(first + i));
    }
    std::sort(job.images.get() + bounds[part], job.images.get() + bounds[part + 1], order);
  });
  return !failed;
}

// Merges the sorted stretches two by two, the merges of a round at the same
// time, until one is left.
void MergeStretches(SortJob& job, std::vector<std::size_t> bounds) {
  const ImageOrder order{job.rest.get(), job.extra};
  Image* images = job.images.get();
  while (bounds.size() > 2) {
    const unsigned merges = unsigned(bounds.size() - 1) / 2;
    RunTogether(merges, [&](unsigned m) {
      std::inplace_merge(images + bounds[2 * m], images + bounds[2 * m + 1],
                         images + bounds[2 * m + 2], order);
    });
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < bounds.size(); i += 2) next.push_back(bounds[i]);
    if (next.back() != bounds.back()) next.push_back(bounds.back());
    bounds = std::move(next);
  }
}

// Builds and sorts the images, with the pool of block buffers the rewrite
// uses; false with `error` (also when the memory for them cannot be had).
bool PlanSort(int fd, SortJob& job, logsort::BlockPool& pool, std::string& error) {
  try {
    job.extra = std::size_t(std::max(job.length - IMAGE_BYTES, 0));
    job.count = std::size_t(job.records - (job.removed >= 0 ? 1 : 0));
    if (job.extra > 0) job.rest.reset(new std::uint8_t[std::size_t(job.records) * job.extra]);
    job.images.reset(new Image[job.count]);
    const std::size_t blocks = (std::size_t(job.records) + BLOCK_RECORDS - 1) / BLOCK_RECORDS;
    const unsigned parts = unsigned(std::clamp<std::size_t>(blocks, 1, logsort::Workers()));
    // One buffer a reader, and a ring for the writing's workers.
    pool.resize(blocks > 1 ? logsort::Workers() + 2 : 1);
    for (auto& b : pool) b = std::make_unique<AlignedBlock>(BLOCK_BYTES);
    std::vector<std::size_t> bounds;
    if (!BuildSortedStretches(fd, job, pool, parts, bounds, error)) return false;
    MergeStretches(job, bounds);
    return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
    return false;
  }
}

bool WriteSorted(int log, const SortJob& job, std::size_t tail, int out, logsort::BlockPool& pool,
                 std::string& error) {
  try {
    return logsort::WriteSortedLog(log, job, tail, out, pool, error);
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
  logsort::BlockPool pool;
  if (!PlanSort(held->fd, job, pool, error)) return SortOutcome::Failed;
  std::string why;  // the sort's own reason ("not enough memory"), when it gives one
  tui::FileStatus replaced = tui::ReplaceFileWith(
      path,
      [&](int out) {
        return WriteSorted(held->fd, job, tail, out, pool, why) ? tui::FileOk()
                                                                : tui::FileFailed(EIO);
      },
      held);
  if (!replaced) error = why.empty() ? replaced.Why() : why;
  return replaced ? SortOutcome::Sorted : SortOutcome::Failed;
}

}  // namespace app
