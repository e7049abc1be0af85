// The file layer: opening, reading, writing, syncing, locking and the check
// that an open file is still the one its name gives. Replacing a file as a
// whole is in filereplace.cpp.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "file_seam.h"
#include "fileio_internal.h"
#include "tui_file.h"

namespace tui {

namespace fileseam {
namespace {
FileFault& Fault() {
  static FileFault fault;
  return fault;
}
}  // namespace
void SetFileFault(FileFault fault) { Fault() = std::move(fault); }
}  // namespace fileseam

namespace detail {

int InjectedFault(fileseam::FileStep step, const std::string& path) {
  const auto& fault = fileseam::Fault();
  if (!fault) return 0;
  // A sort reads on several threads: a test's fault is asked once at a time.
  static std::recursive_mutex one;
  std::lock_guard<std::recursive_mutex> held(one);
  return fault(step, path);
}

int InjectedFault(fileseam::FileStep step, int fd) {
  if (!fileseam::Fault()) return 0;
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  return InjectedFault(step, n > 0 ? std::string(target, std::size_t(n)) : std::string());
}

}  // namespace detail

using detail::InjectedFault;
using fileseam::FileStep;

std::string FileStatus::Why() const {
  if (ok) return "";
  switch (error) {
    case FILE_NOT_ORDINARY:
      return "it is not an ordinary file";
    case FILE_TOO_LARGE:
      return "it is larger than a file of its kind may be";
    case FILE_HARD_LINKED:
      return "it has other hard links, which a new copy would leave behind";
    case FILE_KEEPS_MOVING:
      return "it keeps being replaced";
    case FILE_BUSY:
      return "another Creelbox is using it";
    case FILE_SHORT:
      return "it ends in the middle of a record";
    default:
      return std::strerror(error > 0 ? error : EIO);
  }
}

FileStatus FileErrno() { return FileFailed(errno ? errno : EIO); }

FileStatus OpenFile(const std::string& path, int flags, int& fd, int mode) {
  fd = -1;
  if (int e = InjectedFault(FileStep::Open, path)) return FileFailed(e);
  int opened = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  struct stat st;
  if (opened < 0) {
    // A pipe with no reader says ENXIO, a directory EISDIR: name the cause.
    int e = errno;
    bool other = stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    return FileFailed(other ? FILE_NOT_ORDINARY : e);
  }
  if (fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(opened);
    return FileFailed(FILE_NOT_ORDINARY);
  }
  // Ordinary files never block; the flag only had to keep open() from waiting.
  fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  fd = opened;
  return FileOk();
}

void CloseFile(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

FileStatus FileSize(int fd, std::int64_t& size) {
  struct stat st;
  size = 0;
  if (fstat(fd, &st) != 0) return FileErrno();
  size = std::int64_t(st.st_size);
  return FileOk();
}

FileStatus ReadAt(int fd, std::int64_t offset, void* out, std::size_t size, std::size_t& got) {
  got = 0;
  if (int e = InjectedFault(FileStep::Read, fd)) return FileFailed(e);
  auto* p = static_cast<char*>(out);
  while (got < size) {
    ssize_t r = pread(fd, p + got, size - got, off_t(offset + std::int64_t(got)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return FileErrno();
    if (r == 0) break;
    got += std::size_t(r);
  }
  return FileOk();
}

FileStatus ReadExactly(int fd, std::int64_t offset, void* out, std::size_t size) {
  std::size_t got = 0;
  FileStatus s = ReadAt(fd, offset, out, size, got);
  if (s && got < size) return FileFailed(FILE_SHORT);
  return s;
}

FileStatus ReadNext(int fd, void* out, std::size_t size, std::size_t& got) {
  got = 0;
  if (int e = InjectedFault(FileStep::Read, fd)) return FileFailed(e);
  auto* p = static_cast<char*>(out);
  while (got < size) {
    ssize_t r = read(fd, p + got, size - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return FileErrno();
    if (r == 0) break;
    got += std::size_t(r);
  }
  return FileOk();
}

FileStatus ReadWhole(int fd, std::string& bytes) {
  bytes.clear();
  // Read to the end rather than trusting the size: the file may still grow.
  std::vector<char> buf(65536);
  for (std::int64_t at = 0;;) {
    std::size_t got = 0;
    if (FileStatus s = ReadAt(fd, at, buf.data(), buf.size(), got); !s) {
      bytes.clear();
      return s;
    }
    if (got == 0) return FileOk();
    bytes.append(buf.data(), got);
    at += std::int64_t(got);
  }
}

FileStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  int fd = -1;
  if (FileStatus s = OpenFile(path, O_RDONLY, fd); !s) return s;
  std::int64_t size = 0;
  FileStatus s = FileSize(fd, size);
  if (s && std::uint64_t(size) > limit) s = FileFailed(FILE_TOO_LARGE);
  if (s) s = ReadWhole(fd, bytes);
  if (s && bytes.size() > limit) s = FileFailed(FILE_TOO_LARGE);
  CloseFile(fd);
  if (!s) bytes.clear();
  return s;
}

namespace {

// A write that the seam fails puts half its bytes down first.
FileStatus FailedWrite(int fd, std::int64_t offset, const void* data, std::size_t size, int e) {
  if (size / 2 > 0) {
    ssize_t w = offset < 0 ? write(fd, data, size / 2) : pwrite(fd, data, size / 2, off_t(offset));
    (void)w;
  }
  return FileFailed(e);
}

}  // namespace

FileStatus WriteAt(int fd, std::int64_t offset, const void* data, std::size_t size) {
  if (int e = InjectedFault(FileStep::Write, fd)) return FailedWrite(fd, offset, data, size, e);
  const auto* p = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    ssize_t w = pwrite(fd, p + done, size - done, off_t(offset + std::int64_t(done)));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return FileErrno();
    if (w == 0) return FileFailed(EIO);
    done += std::size_t(w);
  }
  return FileOk();
}

FileStatus WriteNext(int fd, const void* data, std::size_t size) {
  if (int e = InjectedFault(FileStep::Write, fd)) return FailedWrite(fd, -1, data, size, e);
  const auto* p = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    ssize_t w = write(fd, p + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return FileErrno();
    if (w == 0) return FileFailed(EIO);
    done += std::size_t(w);
  }
  return FileOk();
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
  if (status) status = WriteNext(fd, block.data(), used);
  if (status) used = 0;
  return bool(status);
}

FileStatus SyncFile(int fd) {
  if (int e = InjectedFault(FileStep::Sync, fd)) return FileFailed(e);
  return fdatasync(fd) == 0 ? FileOk() : FileErrno();
}

FileStatus TruncateFile(int fd, std::int64_t size) {
  if (int e = InjectedFault(FileStep::Truncate, fd)) return FileFailed(e);
  return ftruncate(fd, off_t(size)) == 0 ? FileOk() : FileErrno();
}

FileStatus AppendAt(int fd, std::int64_t end, const void* data, std::size_t size) {
  FileStatus s = WriteAt(fd, end, data, size);
  if (s) s = SyncFile(fd);
  if (!s && TruncateFile(fd, end)) SyncFile(fd);
  return s;
}

FileStatus OverwriteAt(int fd, std::int64_t offset, const void* data, std::size_t size) {
  // An old record that cannot be read is still written over (the user may
  // be putting it right), only then without a way back.
  std::vector<char> old(size);
  const bool kept = bool(ReadExactly(fd, offset, old.data(), size));
  FileStatus s = WriteAt(fd, offset, data, size);
  if (s) s = SyncFile(fd);
  if (!s && kept && WriteAt(fd, offset, old.data(), size)) SyncFile(fd);
  return s;
}

FileStatus WriteNewFile(const std::string& path, std::string_view bytes, int mode) {
  if (int e = InjectedFault(FileStep::Create, path)) return FileFailed(e);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return FileErrno();
  FileStatus s = WriteNext(fd, bytes.data(), bytes.size());
  if (s) s = SyncFile(fd);
  if (close(fd) != 0 && s) s = FileErrno();
  if (!s) unlink(path.c_str());
  return s;
}

FileStatus KeepBeside(const std::string& path, std::string_view bytes, std::string& kept) {
  for (int n = 1; n < 1000; ++n) {
    kept = path + ".extra" + (n == 1 ? std::string() : std::to_string(n));
    FileStatus s = WriteNewFile(kept, bytes);
    if (s) return s;
    if (s.error != EEXIST) {
      kept.clear();
      return s;
    }
  }
  kept.clear();
  return FileFailed(EEXIST);
}

FileStatus SameFile(int fd, const std::string& path) {
  struct stat mine, named;
  if (fstat(fd, &mine) != 0) return FileErrno();
  if (stat(path.c_str(), &named) != 0) return FileErrno();
  if (mine.st_ino != named.st_ino || mine.st_dev != named.st_dev)
    return FileFailed(FILE_KEEPS_MOVING);
  return FileOk();
}

// ---- locks ----

FileLock::~FileLock() { UnlockFile(*this); }

namespace {

FileStatus TryLock(int fd) {
  if (int e = InjectedFault(FileStep::Lock, fd)) return FileFailed(e);
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FileOk();
  if (errno == EWOULDBLOCK) return FileFailed(FILE_BUSY);
  return FileErrno();
}

}  // namespace

FileStatus LockFile(const std::string& path, FileLock& lock) {
  UnlockFile(lock);
  // Another copy may replace the file (a sort, a delete) between the open and
  // the lock; the lock then holds a file no name leads to, and what it read
  // would be written over the other copy's work. Lock the file the name gives
  // once locked.
  constexpr int TRIES = 10;
  // Another copy saving a trip holds the lock for the moment of one write and
  // sync: that is waited out; a copy that keeps it (a sort, the edit form)
  // is told to the user once the wait is over.
  constexpr int SHORT_HOLD_MS = 1000;
  for (int tries = 0;; ++tries) {
    int fd = -1;
    if (FileStatus s = OpenFile(path, O_RDWR, fd); !s) return s;
    if (FileStatus s = LockOpenFile(fd, SHORT_HOLD_MS); !s) {
      close(fd);
      return s;
    }
    if (SameFile(fd, path)) {
      lock.fd = fd;
      return FileOk();
    }
    close(fd);
    if (tries >= TRIES) return FileFailed(FILE_BUSY);
  }
}

void UnlockFile(FileLock& lock) { CloseFile(lock.fd); }  // closing releases the flock

FileStatus LockOpenFile(int fd, int waitMs) {
  constexpr int PAUSE_MS = 10;
  for (int waited = 0;; waited += PAUSE_MS) {
    FileStatus s = TryLock(fd);
    if (s || s.error != FILE_BUSY) return s;
    if (waited >= waitMs) return s;
    usleep(PAUSE_MS * 1000);
  }
}

void UnlockOpenFile(int fd) { flock(fd, LOCK_UN); }

}  // namespace tui
