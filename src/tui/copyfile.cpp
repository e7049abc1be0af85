// Whole-file copy, the existence test and opening files by name.
//
// CopyFile replaces its target as sorting does: the copy goes to a temporary
// file in the target's directory, is flushed to disk and then renamed over the
// target. A full disk or an I/O error therefore leaves the old target in
// place, and -1 says so; the caller never sees a half-written file reported as
// copied.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tui.h"

namespace tui {
namespace {

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= std::size_t(w);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int CopyFile(std::string_view sourceName, std::string_view targetName) {
  const std::string source(sourceName), target(targetName);
  // Non-blocking, so that a pipe is refused below instead of waited on.
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return -1;
  struct stat inStat;
  if (fstat(in, &inStat) != 0 || !S_ISREG(inStat.st_mode)) {
    close(in);
    return -1;
  }
  // The copy keeps the permissions of the file it replaces, or the source's.
  mode_t mode = inStat.st_mode & 07777;
  struct stat targetStat;
  if (stat(target.c_str(), &targetStat) == 0) mode = targetStat.st_mode & 07777;

  std::string temp = target + ".XXXXXX";
  int out = mkstemp(temp.data());
  if (out < 0) {
    close(in);
    return -1;
  }
  bool ok = fchmod(out, mode) == 0;
  std::vector<char> buf(32767);
  while (ok) {
    ssize_t r = read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    ok = WriteAll(out, buf.data(), std::size_t(r));
  }
  close(in);
  ok = ok && fsync(out) == 0;
  ok = (close(out) == 0) && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return -1;
  }
  // Make the rename itself durable.
  int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

int FileExists(std::string_view nameView) {
  const std::string name(nameView);
  // Non-blocking, so that a pipe answers at once instead of waiting for a
  // writer; only an ordinary file is one the program can read as a file.
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    switch (errno) {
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
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular ? 0 : -5;
}

int OpenOrdinaryFile(const std::string& path, int flags, std::string* why, int mode) {
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    if (why) *why = "it is not an ordinary file";
    return -1;
  }
  // Ordinary files never block; the flag only had to keep open() from waiting.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadOrdinaryFile(const std::string& path, std::size_t limit, std::string& bytes,
                      std::string& why) {
  bytes.clear();
  int fd = OpenOrdinaryFile(path, O_RDONLY, &why);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) == 0 && std::uint64_t(st.st_size) > limit) {
    close(fd);
    why = "it is larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  // Read to the end rather than trusting the size: the file may still grow.
  std::vector<char> buf(65536);
  for (;;) {
    ssize_t r = read(fd, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      why = std::strerror(errno);
      close(fd);
      bytes.clear();
      return false;
    }
    if (r == 0) break;
    bytes.append(buf.data(), std::size_t(r));
    if (bytes.size() > limit) {
      close(fd);
      bytes.clear();
      why = "it is larger than " + std::to_string(limit) + " bytes";
      return false;
    }
  }
  close(fd);
  return true;
}

}  // namespace tui
