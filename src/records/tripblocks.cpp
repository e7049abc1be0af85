/*
 * Reads the complete records of a regular file in order and hands them to a callback in blocks of
 * up to 1024, refilling one buffer each time.
 */
#include "records/tripblocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "app/triprecord.h"

namespace records {

namespace {
constexpr std::size_t BLOCK_RECORDS = 1024;
}

bool ReadTripBlocks(
    const std::string& path,
    const std::function<void(const std::uint8_t* records, std::size_t count)>& each) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // A file without one complete record leaves the loop unentered, and the result is true.
  std::size_t left = std::size_t(st.st_size / app::TRIP_RECORD_SIZE);
  std::vector<std::uint8_t> block(std::min(left, BLOCK_RECORDS) * app::TRIP_RECORD_SIZE);
  bool ok = true;
  while (left > 0 && ok) {
    std::size_t want = std::min(left, BLOCK_RECORDS) * app::TRIP_RECORD_SIZE, got = 0;
    while (got < want) {
      ssize_t n = read(fd, block.data() + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;  // an error, or the file shrank meanwhile
        break;
      }
      got += std::size_t(n);
    }
    std::size_t whole = got / app::TRIP_RECORD_SIZE;
    // After a failed read the complete records already in the block are still delivered; the false
    // result then tells the caller that more were expected.
    if (whole > 0) each(block.data(), whole);
    left -= whole;
  }
  close(fd);
  return ok;
}

}  // namespace records
