/*
 * Opens the directory file and moves 183-byte entries between it and memory. Reading uses a plain
 * descriptor in `fd`, changing uses the locked one in `lock.fd`, and the entry functions take
 * whichever Descriptor() returns. Both openers first close what the object already holds. The
 * entry count is not cached: it comes from the file's current size on each call, so range checks
 * follow a file that grows or shrinks meanwhile.
 */
#include "phonebook/phonefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phonebook {
namespace {

constexpr const char* NOT_ORDINARY = "it is not an ordinary file";

bool Ordinary(int fd, std::string& error) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = NOT_ORDINARY;
    return false;
  }
  return true;
}

// Whether the locked descriptor is still the file the name gives: a sort in
// another copy may have renamed a new file over it since it was opened.
bool StillNamed(int fd, const std::string& path) {
  // An inode number is unique only within its device, so both must match. A name that no longer
  // exists also counts as not the same file.
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool ReadAt(int fd, std::uint8_t* out, std::size_t size, off_t at) {
  std::size_t got = 0;
  while (got < size) {
    // A read may return less than asked: 100 of 183 bytes leads to a second read of 83 at `at` +
    // 100. Zero means the end of the file and fails without setting errno.
    ssize_t r = pread(fd, out + got, size - got, at + off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += std::size_t(r);
  }
  return true;
}

}  // namespace

DirectoryFile::~DirectoryFile() { CloseDirectory(*this); }

OpenResult OpenForReading(const std::string& path, DirectoryFile& file, std::string& error) {
  CloseDirectory(file);
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return OpenResult::Missing;
    error = std::strerror(errno);
    return OpenResult::Failed;
  }
  if (!Ordinary(fd, error)) {
    close(fd);
    return OpenResult::Failed;
  }
  file.fd = fd;
  return OpenResult::Opened;
}

OpenResult OpenForChanging(const std::string& path, bool create, DirectoryFile& file,
                           std::string& error) {
  CloseDirectory(file);
  if (create) {
    // Refuses anything else under the name before opening it; the later check on the descriptor
    // covers a name that changed in between. Without O_TRUNC existing entries stay, and the
    // descriptor is closed again before locking.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = NOT_ORDINARY;
      return OpenResult::Failed;
    }
    // O_NONBLOCK: a pipe of that name with nobody reading fails at once.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = std::strerror(errno);
      return OpenResult::Failed;
    }
    bool ordinary = Ordinary(fd, error);
    close(fd);
    if (!ordinary) return OpenResult::Failed;
  }
  // A few tries: each lost race is another copy replacing the file just then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    switch (app::LockFile(path, file.lock, error)) {
      case app::LockResult::Busy:
        return OpenResult::Busy;
      case app::LockResult::Failed:
        if (!create && access(path.c_str(), F_OK) != 0 && errno == ENOENT)
          return OpenResult::Missing;
        return OpenResult::Failed;
      case app::LockResult::Locked:
        break;
    }
    if (!Ordinary(file.lock.fd, error)) {
      app::UnlockFile(file.lock);
      return OpenResult::Failed;
    }
    // The lock belongs to the opened file, not to the name. If another file now stands there,
    // changes would miss it, so the lock is given up and the name tried afresh.
    if (StillNamed(file.lock.fd, path)) return OpenResult::Opened;
    app::UnlockFile(file.lock);
  }
  error = "it keeps being replaced";
  return OpenResult::Failed;
}

void CloseDirectory(DirectoryFile& file) {
  if (file.fd >= 0) close(file.fd);
  // Reset so that a second call, such as the destructor's, cannot close a number the system has
  // since reused.
  file.fd = -1;
  app::UnlockFile(file.lock);
}

long EntryCount(const DirectoryFile& file) {
  struct stat st {};
  int fd = file.Descriptor();
  if (fd < 0 || fstat(fd, &st) != 0) return 0;
  // 400 bytes give 2 entries; ExtraBytes reports the other 34.
  return long(st.st_size / PHONE_RECORD_SIZE);
}

bool ReadEntry(const DirectoryFile& file, long n, PhoneBytes& rec) {
  int fd = file.Descriptor();
  if (fd < 0 || n < 1 || n > EntryCount(file)) return false;
  return ReadAt(fd, rec.data(), rec.size(), off_t(n - 1) * PHONE_RECORD_SIZE);
}

bool WriteEntry(const DirectoryFile& file, long n, const PhoneBytes& rec) {
  int fd = file.Descriptor();
  long count = EntryCount(file);
  // Writing beyond the end would leave a hole of blank entries.
  if (fd < 0 || n < 1 || n > count + 1) {
    errno = EINVAL;
    return false;
  }
  // With 2 entries in the file, n = 3 starts at byte 366 and appends; n = 1 or 2 overwrites in
  // place.
  off_t at = off_t(n - 1) * PHONE_RECORD_SIZE;
  std::size_t done = 0;
  bool ok = true;
  while (done < rec.size()) {
    ssize_t w = pwrite(fd, rec.data() + done, rec.size() - done, at + off_t(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      ok = false;
      break;
    }
    done += std::size_t(w);
  }
  if (ok) ok = fsync(fd) == 0;
  // Only an append can be undone by cutting the file to its old count; a failed fsync counts as a
  // failure too. errno is saved because the cleanup calls may change it.
  if (!ok && n > count) {
    int saved = errno;
    if (ftruncate(fd, off_t(count) * PHONE_RECORD_SIZE) == 0) fsync(fd);
    errno = saved;
  }
  return ok;
}

long ExtraBytes(const DirectoryFile& file) {
  struct stat st {};
  int fd = file.Descriptor();
  if (fd < 0 || fstat(fd, &st) != 0) return 0;
  return long(st.st_size % PHONE_RECORD_SIZE);
}

bool KeepExtraBytes(const DirectoryFile& file, const std::string& path, std::string& keptPath,
                    std::string& error) {
  keptPath.clear();
  const long extra = ExtraBytes(file);
  if (extra == 0) return true;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(extra));
  // Cleared because ReadAt leaves errno alone at an early end of file; a zero then becomes EIO in
  // the message.
  errno = 0;
  if (!ReadAt(file.Descriptor(), bytes.data(), bytes.size(),
              off_t(EntryCount(file)) * PHONE_RECORD_SIZE)) {
    error = std::strerror(errno ? errno : EIO);
    return false;
  }
  for (int n = 1; n < 1000; ++n) {
    std::string name = path + ".extra" + (n == 1 ? std::string() : std::to_string(n));
    // O_EXCL makes a taken name fail with EEXIST, so an earlier copy is not overwritten and the
    // next number is tried. Another error ends the search.
    int out = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) break;
    bool ok = write(out, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(out) == 0;
    int saved = errno;
    // close stands first so that it runs even after a failed write. An incomplete copy is
    // unlinked, and `keptPath` is set only for a complete one.
    ok = close(out) == 0 && ok;
    if (ok) {
      keptPath = name;
      return true;
    }
    unlink(name.c_str());
    errno = saved;
    break;
  }
  error = std::strerror(errno ? errno : EIO);
  return false;
}

bool ReadEntries(const DirectoryFile& file, long count, std::vector<std::uint8_t>& bytes) {
  int fd = file.Descriptor();
  bytes.assign(std::size_t(count) * PHONE_RECORD_SIZE, 0);
  if (count <= 0) return count == 0;
  if (fd < 0 || count > EntryCount(file)) return false;
  return ReadAt(fd, bytes.data(), bytes.size(), 0);
}

std::vector<PhoneRecord> ParseDirectory(const std::uint8_t* data, std::size_t size) {
  std::vector<PhoneRecord> out;
  const std::size_t count = size / PHONE_RECORD_SIZE;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(DecodePhoneRecord(data + i * PHONE_RECORD_SIZE));
  return out;
}

}  // namespace phonebook
