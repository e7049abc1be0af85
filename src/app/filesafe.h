// Keeping an angler's files whole: replacing a file as a whole without a
// moment where the data lives only in a scratch file, and the advisory lock
// that keeps two copies of Creelbox from changing one file at once.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct FileLock;

// Writes `bytes` to a new file beside `path`, flushes it to the disk and
// renames it over `path` (the old file's permissions are kept). On any
// failure the old file is as it was, the new one is removed, and `error`
// says why ("No space left on device"). Returns whether `path` now holds
// the bytes.
//
// A command that holds the lock of `path` passes it as `lock`: the new file
// is locked before it takes the old one's place and the lock moves to it, so
// no other copy of Creelbox can change the file in between, nor append to
// the old one once it is gone (appenders check that the file they locked is
// still the one the name gives). A lock holder's replace also removes the
// new files that a copy killed in the middle of a replace left beside it.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 FileLock* lock = nullptr);

// An exclusive advisory lock (flock) on an open file, held until released or
// the lock record is destroyed. Other copies of Creelbox take the same lock
// around every change of the file, so a command that rewrites or changes
// records keeps it for as long as it works.
struct FileLock {
  int fd = -1;
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
};
enum class LockResult { Locked, Busy, Failed };
// Opens `path` (read and write) and locks it without waiting: Busy when
// another process holds the lock, Failed (with `error`) when it cannot be
// opened.
LockResult LockFile(const std::string& path, FileLock& lock, std::string& error);
void UnlockFile(FileLock& lock);

// What the user is told when another copy holds the lock.
constexpr std::string_view FILE_IN_USE_MESSAGE =
    "Another Creelbox is using this file. Nothing was changed.";

}  // namespace app
