// The file layer's staging: a file without a name for data kept before a
// replace takes it, and the copy of a stretch of one file into another.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "file_seam.h"
#include "fileio_internal.h"
#include "tui_file.h"

namespace tui {

using detail::InjectedFault;
using fileseam::FileStep;

FileStatus OpenScratchFile(const std::string& directory, int& fd) {
  fd = -1;
  const std::string dir = directory.empty() ? std::string(".") : directory;
  if (int e = InjectedFault(FileStep::Create, dir)) return FileFailed(e);
  fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return FileOk();
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = dir + "/.creelbox-XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return FileErrno();
  unlink(buf.data());
  return FileOk();
}

FileStatus CopyRange(int from, std::int64_t offset, std::int64_t length, int to) {
  // Through the seam as a write of the target would be.
  if (int e = InjectedFault(FileStep::Write, to)) return FileFailed(e);
  off_t at = off_t(offset);
  std::int64_t left = length;
  // In the kernel first; a file system or kernel without it gets the loop.
  while (left > 0) {
    ssize_t n = copy_file_range(from, &at, to, nullptr, std::size_t(left), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    left -= n;
  }
  std::vector<char> block;
  while (left > 0) {
    if (block.empty()) block.resize(std::size_t(4) << 20);
    std::size_t got = 0;
    std::size_t want = std::size_t(std::min<std::int64_t>(left, std::int64_t(block.size())));
    if (FileStatus s = ReadAt(from, at, block.data(), want, got); !s) return s;
    if (got == 0) return FileFailed(FILE_SHORT);
    if (FileStatus s = WriteNext(to, block.data(), got); !s) return s;
    at += off_t(got);
    left -= std::int64_t(got);
  }
  return FileOk();
}

}  // namespace tui
