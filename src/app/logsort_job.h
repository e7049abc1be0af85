// The rewrite of a trip log in sorted order, inside: what logsort.cpp (the
// order images and their sort) and logsortwrite.cpp (the new file) share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/directfile.h"
#include "app/sortfile.h"
#include "app/triprecord.h"

namespace app::logsort {

constexpr std::size_t BLOCK_RECORDS = 4096;  // about 3 MB a read or a write
constexpr std::size_t BLOCK_BYTES = BLOCK_RECORDS * TRIP_RECORD_SIZE;
static_assert(BLOCK_BYTES % DIRECT_ALIGN == 0);
// The most threads that read the log for the images, and that gather blocks
// of the new log while the calling thread writes them.
constexpr unsigned MOST_WORKERS = 4;

// A trip's place in the sort: the first 12 bytes of its key's order bytes,
// 8 in `hi` and 4 in the top half of `low`, and its place in the new log in
// the bottom half, so that comparing (hi, low) orders by the key and then the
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
  // The key's bytes after the image's first 12, `extra` for each place.
  std::size_t extra = 0;
  std::unique_ptr<std::uint8_t[]> rest;  // left unset: each place is written once
  // One image for each trip of the new log, sorted once planned.
  std::unique_ptr<Image[]> images;
  std::size_t count = 0;
  // A trip's place among the new log's trips, and the record that holds it.
  std::uint32_t PlaceOf(long record) const {
    return std::uint32_t(removed >= 0 && record == records - 1 ? removed : record);
  }
  long RecordOf(std::uint32_t place) const {
    return removed >= 0 && long(place) == removed ? records - 1 : long(place);
  }
};

// Block buffers for the reads and writes of a rewrite, aligned for direct
// writes.
using BlockPool = std::vector<std::unique_ptr<AlignedBlock>>;

// How many workers a sort uses on this machine (1 to MOST_WORKERS).
unsigned Workers();
// Reads `want` bytes of the log at `at`; false with the reason.
bool ReadLogAt(int fd, std::uint8_t* to, std::size_t want, std::int64_t at, std::string& error);

// Writes the trips of the log `log` in the order of the job's images, then
// the `tail` bytes after its last whole record, to the new file `out`,
// using the buffers of `pool` (at least 2). False with `error` on a failure.
bool WriteSortedLog(int log, const SortJob& job, std::size_t tail, int out, BlockPool& pool,
                    std::string& error);

}  // namespace app::logsort
