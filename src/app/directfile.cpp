// Direct writes of a new file, with the way back to ordinary ones.
#include "app/directfile.h"

#include <fcntl.h>

#include <cerrno>
#include <new>

namespace app {

AlignedBlock::AlignedBlock(std::size_t n)
    : bytes(static_cast<std::uint8_t*>(::operator new(n, std::align_val_t(DIRECT_ALIGN)))),
      size(n) {}

AlignedBlock::~AlignedBlock() { ::operator delete(bytes, std::align_val_t(DIRECT_ALIGN)); }

DirectFile::DirectFile(int out) : fd(out), flags(fcntl(out, F_GETFL)) {
  direct = flags >= 0 && fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
}

DirectFile::~DirectFile() { EndDirect(); }

void DirectFile::EndDirect() {
  if (direct) fcntl(fd, F_SETFL, flags);
  direct = false;
}

tui::FileStatus DirectFile::Write(const std::uint8_t* data, std::size_t size, std::int64_t at) {
  if (size % DIRECT_ALIGN != 0 || at % std::int64_t(DIRECT_ALIGN) != 0) EndDirect();
  tui::FileStatus s = tui::WriteAt(fd, at, data, size);
  if (!s && direct && s.error == EINVAL) {
    EndDirect();  // the device wants another alignment
    s = tui::WriteAt(fd, at, data, size);
  }
  return s;
}

}  // namespace app
