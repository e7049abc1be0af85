// Keeping an angler's files whole: replacing a file as a whole without a
// moment where the data lives only in a scratch file, and the advisory lock
// that keeps two copies of Creelbox from changing one file at once.
#pragma once

#include <functional>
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

// ReplaceFile for a new file too large to hold in memory: `write` is called
// once with the new file's descriptor and writes the whole file (through
// WriteAll or a FileWriter); false with `error` set when it cannot, and the
// old file then stays as it was.
using FileContentWriter = std::function<bool(int fd, std::string& error)>;
bool ReplaceFileWith(const std::string& path, const FileContentWriter& write, std::string& error,
                     FileLock* lock = nullptr);

// Writes all of `bytes` at the file's position, again after a signal; false
// with errno set when the disk refuses.
bool WriteAll(int fd, std::string_view bytes);

// Copies `length` bytes of `from` starting at `offset` to the position of
// `to` (in the kernel where it can); false with `error` when a read or write
// fails or `from` ends first.
bool CopyBytes(int from, long long offset, long long length, int to, std::string& error);

// A new file without a name in `directory` (gone when closed, so a kill
// leaves nothing behind), for data staged before it goes into a replace;
// -1 with `error` when none can be made there.
int OpenScratchFile(const std::string& directory, std::string& error);

// Bytes written to a file in blocks of a few megabytes: Put adds to the
// block, a full block goes to the file. After a failed write every later
// Put and Flush is false and `error` says why.
struct FileWriter {
  explicit FileWriter(int fd, std::size_t blockBytes = 4u << 20);
  bool Put(std::string_view bytes);
  bool Flush();
  // Room for `n` more bytes at the block's end, written by the caller and
  // then kept with Commit(n): for rows formatted in place.
  char* Reserve(std::size_t n);
  void Commit(std::size_t n) { used += n; }
  int fd;
  std::string block;
  std::size_t used = 0;
  std::string error;
};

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
