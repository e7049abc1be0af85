// A new file written in large aligned blocks past the page cache: for the
// whole-log rewrites (sort, import), whose file is synced once at the end
// anyway, so that a copy in the cache would only take memory (and the time
// to get it) beside the pages of the file it came from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tui/tui_file.h"

namespace app {

// Buffers, offsets and lengths of direct writes must be multiples of the
// device's block, which this covers.
constexpr std::size_t DIRECT_ALIGN = 4096;

// A buffer of `bytes` (a multiple of DIRECT_ALIGN) aligned for direct writes.
struct AlignedBlock {
  explicit AlignedBlock(std::size_t bytes);  // std::bad_alloc without the memory
  ~AlignedBlock();
  AlignedBlock(const AlignedBlock&) = delete;
  AlignedBlock& operator=(const AlignedBlock&) = delete;
  std::uint8_t* bytes;
  std::size_t size;
};

// The new file `fd` written past the cache while writes are whole aligned
// blocks; a file system without direct writes, and the first write of
// another length (the last part block), go through the cache, and so does
// everything after. Writes go through the file layer (WriteAt).
struct DirectFile {
  explicit DirectFile(int fd);
  ~DirectFile();  // the descriptor goes on as an ordinary one
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;
  tui::FileStatus Write(const std::uint8_t* data, std::size_t size, std::int64_t at);
  void EndDirect();
  int fd;
  int flags;
  bool direct = false;
};

}  // namespace app
