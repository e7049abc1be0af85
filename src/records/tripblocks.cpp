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
  int fd = -1;
  std::int64_t size = 0;
  if (!tui::OpenFile(path, O_RDONLY, fd) || !tui::FileSize(fd, size)) {
    tui::CloseFile(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::size_t left = std::size_t(size / app::TRIP_RECORD_SIZE);
  std::vector<std::uint8_t> block(std::min(left, BLOCK_RECORDS) * app::TRIP_RECORD_SIZE);
  bool ok = true;
  while (left > 0 && ok) {
    std::size_t want = std::min(left, BLOCK_RECORDS) * app::TRIP_RECORD_SIZE, got = 0;
    // An error, or the file shrank meanwhile.
    ok = tui::ReadNext(fd, block.data(), want, got) && got == want;
    std::size_t whole = got / app::TRIP_RECORD_SIZE;
    if (whole > 0) each(block.data(), whole);
    left -= whole;
  }
  tui::CloseFile(fd);
  return ok;
}

}  // namespace records
