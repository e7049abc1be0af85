#include "app/filesafe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace app {

namespace {

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// New files that a copy of Creelbox killed in the middle of a replace left
// beside `path`. Only a holder of the file's lock calls this: every replace
// of a locked file is made under that lock, so none of them is in progress.
void RemoveLeftNewFiles(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".new-";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      unlinkat(dirfd(d), name.c_str(), 0);
  }
  closedir(d);
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

FileWriter::FileWriter(int file, std::size_t blockBytes) : fd(file), block(blockBytes, '\0') {}

char* FileWriter::Reserve(std::size_t n) {
  if (block.size() - used < n) {
    if (!Flush()) return nullptr;
    if (block.size() < n) block.resize(n);
  }
  return block.data() + used;
}

bool FileWriter::Put(std::string_view bytes) {
  char* at = Reserve(bytes.size());
  if (!at) return false;
  std::memcpy(at, bytes.data(), bytes.size());
  used += bytes.size();
  return true;
}

bool FileWriter::Flush() {
  if (!error.empty()) return false;
  if (!WriteAll(fd, std::string_view(block.data(), used))) {
    error = std::strerror(errno);
    return false;
  }
  used = 0;
  return true;
}

bool CopyBytes(int from, long long offset, long long length, int to, std::string& error) {
  off_t at = off_t(offset);
  long long left = length;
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
    std::size_t want = std::size_t(std::min<long long>(left, (long long)block.size()));
    ssize_t n = pread(from, block.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "the file ended before its copy";
      return false;
    }
    if (!WriteAll(to, std::string_view(block.data(), std::size_t(n)))) {
      error = std::strerror(errno);
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

int OpenScratchFile(const std::string& directory, std::string& error) {
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = (directory.empty() ? std::string(".") : directory) + "/.creelbox-XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  unlink(buf.data());
  return fd;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 FileLock* lock) {
  return ReplaceFileWith(
      path,
      [bytes](int fd, std::string& why) {
        if (WriteAll(fd, bytes)) return true;
        why = std::strerror(errno);
        return false;
      },
      error, lock);
}

bool ReplaceFileWith(const std::string& path, const FileContentWriter& write, std::string& error,
                     FileLock* lock) {
  if (lock && lock->fd >= 0) RemoveLeftNewFiles(path);
  std::string temp = path + ".new-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = umask(0);  // mkstemp makes 0600; a new file gets the usual mode
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  std::string why;
  bool ok = write(fd, why);
  int saved = ok ? 0 : (errno ? errno : EIO);
  if (ok && fsync(fd) != 0) {
    ok = false;
    saved = errno;
  }
  // Nobody else knows the new file yet, so its lock is free.
  if (ok && lock) ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (ok && rename(name.data(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    error = !why.empty() ? why : std::strerror(saved ? saved : EIO);
    close(fd);
    unlink(name.data());
    return false;
  }
  if (lock) {
    UnlockFile(*lock);
    lock->fd = fd;
  } else {
    close(fd);  // already flushed: a late close error changes nothing on disk
  }
  // The rename itself reaches the disk with the directory.
  int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

FileLock::~FileLock() { UnlockFile(*this); }

LockResult LockFile(const std::string& path, FileLock& lock, std::string& error) {
  UnlockFile(lock);
  // Another copy may replace the file (a sort, a delete) between the open and
  // the lock; the lock then holds a file no name leads to, and what it read
  // would be written over the other copy's work. Lock the file the name gives
  // once locked.
  constexpr int TRIES = 10;
  for (int tries = 0;; ++tries) {
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int e = errno;
      close(fd);
      if (e == EWOULDBLOCK) return LockResult::Busy;
      error = std::strerror(e);
      return LockResult::Failed;
    }
    struct stat mine {
    }, named{};
    bool same = fstat(fd, &mine) == 0 && stat(path.c_str(), &named) == 0 &&
                mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
    if (same) {
      lock.fd = fd;
      return LockResult::Locked;
    }
    close(fd);
    if (tries >= TRIES) return LockResult::Busy;
  }
}

void UnlockFile(FileLock& lock) {
  if (lock.fd >= 0) close(lock.fd);  // closing releases the flock
  lock.fd = -1;
}

}  // namespace app
