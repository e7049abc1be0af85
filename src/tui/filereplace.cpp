// Replacing a file as a whole without a moment where the data live only in a
// scratch file: the new contents go to "NAME.new-XXXXXX" beside it, are
// flushed and renamed over it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fileio_internal.h"
#include "tui_file.h"

namespace tui {

using detail::InjectedFault;
using fileseam::FileStep;

namespace {

// The new file being written, for a signal handler; a plain buffer, as only
// that is safe to read there.
char pendingName[4096];

void SetPending(const char* name) {
  pendingName[0] = '\0';
  std::size_t n = name ? std::strlen(name) : 0;
  if (n == 0 || n >= sizeof pendingName) return;  // too long to keep: nothing to remove then
  std::memcpy(pendingName + 1, name + 1, n);      // with the terminator
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pendingName[0] = name[0];  // the first byte last: the name is whole or empty
}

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

// The new file gets the old one's permissions, or the usual ones for a file
// that was not there (mkstemp makes 0600).
void CopyMode(int fd, const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
    return;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

// The rename itself reaches the disk with the directory.
void SyncDirectoryOf(const std::string& path) {
  int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// A file that other hard links also name would be parted from them by the
// rename: they would keep the old contents and nobody would be told.
FileStatus CheckLinks(const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) return FileOk();  // a new file
  if (S_ISREG(st.st_mode) && st.st_nlink > 1) return FileFailed(FILE_HARD_LINKED);
  return FileOk();
}

// Holds back every signal for its lifetime: a replace makes and names its
// new file and notes the name for the signal handlers under it, because a
// handler that ran in between would end the program with the file made and
// nobody knowing its name. (Replaces make their new file before any thread
// of theirs starts.)
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() {
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Makes the new file from the template in `name` and notes its name.
int MakeNewFile(std::vector<char>& name) {
  SignalsHeld held;
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) SetPending(name.data());
  return fd;
}

FileStatus Rename(const std::string& from, const std::string& to) {
  if (int e = InjectedFault(FileStep::Rename, to)) return FileFailed(e);
  return rename(from.c_str(), to.c_str()) == 0 ? FileOk() : FileErrno();
}

FileStatus LockNew(int fd) {
  if (int e = InjectedFault(FileStep::Lock, fd)) return FileFailed(e);
  // Nobody else knows the new file yet, so its lock is free.
  return flock(fd, LOCK_EX | LOCK_NB) == 0 ? FileOk() : FileErrno();
}

}  // namespace

std::string ReplaceTarget(const std::string& path) {
  constexpr int MOST_LINKS = 40;  // as the system's own limit on a path
  std::string at = path;
  for (int hops = 0; hops < MOST_LINKS; ++hops) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::vector<char> buf(std::size_t(st.st_size > 0 ? st.st_size : 4095) + 1);
    ssize_t n = readlink(at.c_str(), buf.data(), buf.size());
    if (n <= 0 || std::size_t(n) >= buf.size()) return at;
    std::string link(buf.data(), std::size_t(n));
    if (link[0] == '/' || at.find('/') == std::string::npos)
      at = link;
    else
      at = DirectoryOf(at) + "/" + link;
  }
  return at;  // a loop: the rename then fails with the system's reason
}

FileStatus ReplaceFileWith(const std::string& path, const std::function<FileStatus(int fd)>& fill,
                           FileLock* lock) {
  // Through a symbolic link the file it leads to is replaced, and the link
  // stays: appends follow the link, so the replace must too.
  const std::string target = ReplaceTarget(path);
  if (FileStatus s = CheckLinks(target); !s) return s;
  if (lock && lock->fd >= 0) RemoveLeftNewFiles(target);
  if (int e = InjectedFault(FileStep::Create, path)) return FileFailed(e);
  std::string temp = target + ".new-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = MakeNewFile(name);
  if (fd < 0) return FileErrno();
  temp = name.data();
  CopyMode(fd, target);
  FileStatus s;
  try {
    s = fill(fd);
  } catch (...) {
    // Out of memory in the middle of filling it: the new file goes, the old
    // one stays, and the caller hears of the failure as it was thrown.
    close(fd);
    unlink(temp.c_str());
    SetPending(nullptr);
    throw;
  }
  if (s) s = SyncFile(fd);
  if (s && lock) s = LockNew(fd);
  if (s) s = Rename(temp, target);
  if (!s) {
    close(fd);
    unlink(temp.c_str());
    SetPending(nullptr);
    return s;
  }
  SetPending(nullptr);
  if (lock) {
    UnlockFile(*lock);
    lock->fd = fd;
  } else {
    close(fd);  // already flushed: a late close error changes nothing on disk
  }
  SyncDirectoryOf(target);
  return FileOk();
}

FileStatus ReplaceFile(const std::string& path, std::string_view bytes, FileLock* lock) {
  return ReplaceFileWith(
      path, [&](int fd) { return WriteNext(fd, bytes.data(), bytes.size()); }, lock);
}

namespace {

// Gives the unnamed file `staged` the name of a replace's new file beside
// `target` (`temp`): through /proc, or by the descriptor itself where the
// system allows it.
FileStatus NameStaged(int staged, const std::string& target, std::string& temp) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  const std::string proc = "/proc/self/fd/" + std::to_string(staged);
  for (int tries = 0; tries < 100; ++tries) {
    temp = target + ".new-";
    for (int i = 0; i < 6; ++i) temp += LETTERS[random() % (sizeof LETTERS - 1)];
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(staged, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
      return FileOk();
    if (errno != EEXIST) return FileErrno();
  }
  return FileFailed(EEXIST);
}

}  // namespace

FileStatus ReplaceFileWithStaged(const std::string& path, int staged, FileLock* lock) {
  const std::string target = ReplaceTarget(path);
  if (FileStatus s = CheckLinks(target); !s) return s;
  if (lock && lock->fd >= 0) RemoveLeftNewFiles(target);
  if (int e = InjectedFault(FileStep::Create, path)) return FileFailed(e);
  std::string temp;
  {
    SignalsHeld held;
    FileStatus named = NameStaged(staged, target, temp);
    if (!named) return named;
    SetPending(temp.c_str());
  }
  CopyMode(staged, target);
  FileStatus s = SyncFile(staged);
  // The lock goes with a descriptor of its own, so that the caller's stays
  // the caller's to close.
  int fd = -1;
  if (s && lock) {
    fd = fcntl(staged, F_DUPFD_CLOEXEC, 0);
    s = fd < 0 ? FileErrno() : LockNew(fd);
  }
  if (s) s = Rename(temp, target);
  if (!s) {
    if (fd >= 0) flock(fd, LOCK_UN), close(fd);
    unlink(temp.c_str());
    SetPending(nullptr);
    return s;
  }
  SetPending(nullptr);
  if (lock) {
    UnlockFile(*lock);
    lock->fd = fd;
  }
  SyncDirectoryOf(target);
  return FileOk();
}

const char* ReplaceInProgress() { return pendingName; }

}  // namespace tui
