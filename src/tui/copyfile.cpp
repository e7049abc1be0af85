// Whole-file copy and the existence test.
//
// CopyFile replaces its target as sorting does, through the file layer's
// replace: the copy goes to a new file in the target's directory, is flushed
// to disk and then renamed over the target. A full disk or an I/O error
// therefore leaves the old target in place, and -1 says so; the caller never
// sees a half-written file reported as copied.
#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tui.h"

namespace tui {

int CopyFile(std::string_view sourceName, std::string_view targetName) {
  int in = -1;
  if (!OpenFile(std::string(sourceName), O_RDONLY, in)) return -1;
  FileStatus s = ReplaceFileWith(std::string(targetName), [&](int out) {
    std::vector<char> buf(32767);
    for (;;) {
      std::size_t got = 0;
      if (FileStatus r = ReadNext(in, buf.data(), buf.size(), got); !r) return r;
      if (got == 0) return FileOk();
      if (FileStatus w = WriteNext(out, buf.data(), got); !w) return w;
    }
  });
  CloseFile(in);
  return s ? 0 : -1;
}

int FileExists(std::string_view name) {
  // Only an ordinary file is one the program can read as a file; the layer
  // answers a pipe at once instead of waiting for a writer.
  int fd = -1;
  FileStatus s = OpenFile(std::string(name), O_RDONLY, fd);
  CloseFile(fd);
  if (s) return 0;
  switch (s.error) {
    case ENOENT:
      return -2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return -3;
    case EMFILE:
    case ENFILE:
      return -4;
    default:
      return -5;
  }
}

}  // namespace tui
