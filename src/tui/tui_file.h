// Toolkit operations, file group (included by tui.h): the one place where
// Creelbox reads and writes files. Every operation answers with a FileStatus
// (ok, or the reason), loops over interrupted and short reads and writes
// itself, and passes through one seam (file_seam.h) where a test makes a step
// fail as a full disk, an I/O error, a failed sync or a failed rename would.
//
// It sits in the toolkit, the lowest library, because the toolkit's own
// readers (resources, help, the file copy) and every command above it use
// it; nothing here knows a screen exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tui {

// Reasons of our own, beside the system's error numbers (which are > 0).
constexpr int FILE_NOT_ORDINARY = -1;  // a pipe, a directory, a device
constexpr int FILE_TOO_LARGE = -2;     // over the limit the reader was given
constexpr int FILE_HARD_LINKED = -3;   // a replace would part it from its other names
constexpr int FILE_KEEPS_MOVING = -4;  // replaced again and again while being locked
constexpr int FILE_BUSY = -5;          // another copy of Creelbox holds the lock
constexpr int FILE_SHORT = -6;         // fewer bytes than the record needs

struct FileStatus {
  bool ok = true;
  int error = 0;  // 0 when ok; an errno value or one of the reasons above
  explicit operator bool() const { return ok; }
  // The reason in words: "No space left on device", "it is not an ordinary
  // file"; empty when ok.
  std::string Why() const;
};
inline FileStatus FileOk() { return {}; }
inline FileStatus FileFailed(int error) { return {false, error}; }
// The reason of the last failed system call, as a status.
FileStatus FileErrno();

// ---- opening ----

// Opens an ordinary file: without blocking, so that a pipe or a device of
// that name is answered at once instead of hanging the program, and refused
// (FILE_NOT_ORDINARY) unless it is an ordinary file. `flags` are open(2)'s;
// O_CLOEXEC is added. `mode` is for a file that O_CREAT makes.
FileStatus OpenFile(const std::string& path, int flags, int& fd, int mode = 0644);
void CloseFile(int& fd);  // closes and sets -1; -1 is left alone
FileStatus FileSize(int fd, std::int64_t& size);

// ---- reading ----

// Reads up to `size` bytes at `offset` (fewer only at the end of the file).
FileStatus ReadAt(int fd, std::int64_t offset, void* out, std::size_t size, std::size_t& got);
// The same, and a short read is a failure (FILE_SHORT): a whole record or nothing.
FileStatus ReadExactly(int fd, std::int64_t offset, void* out, std::size_t size);
// Reads up to `size` bytes at the file's position, moving it on.
FileStatus ReadNext(int fd, void* out, std::size_t size, std::size_t& got);
// A whole ordinary file of at most `limit` bytes (FILE_TOO_LARGE beyond).
FileStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes);
// All of an open file from the start; `bytes` gets what is there.
FileStatus ReadWhole(int fd, std::string& bytes);

// ---- writing ----

FileStatus WriteAt(int fd, std::int64_t offset, const void* data, std::size_t size);
// Writes at the file's position, moving it on.
FileStatus WriteNext(int fd, const void* data, std::size_t size);
// Adds a record at `end` (the length of the file's whole records) and pushes
// it to the disk: whole or not at all. On a failure the file is cut back to
// `end`, so half a record never stays behind.
FileStatus AppendAt(int fd, std::int64_t end, const void* data, std::size_t size);
// Writes a record over the one at `offset` and pushes it to the disk. On a
// failure (half written, or not on the disk) the old bytes are written back,
// so the record is the old one or the new one, never half of each.
FileStatus OverwriteAt(int fd, std::int64_t offset, const void* data, std::size_t size);
FileStatus SyncFile(int fd);  // the data reach the disk
FileStatus TruncateFile(int fd, std::int64_t size);
// Writes `bytes` to a new file `path` (EEXIST when one is there), flushed.
FileStatus WriteNewFile(const std::string& path, std::string_view bytes, int mode = 0644);
// Bytes written to a file in blocks of a few megabytes: Put adds to the
// block, a full block goes to the file with WriteNext. After a failed write
// every later Put and Flush fails and `status` says why.
struct FileWriter {
  explicit FileWriter(int fd, std::size_t blockBytes = 4u << 20);
  bool Put(std::string_view bytes);
  bool Flush();
  // Room for `n` more bytes at the block's end, written by the caller and
  // then kept with Commit(n): for rows formatted in place. Null on a failure.
  char* Reserve(std::size_t n);
  void Commit(std::size_t n) { used += n; }
  int fd;
  std::string block;
  std::size_t used = 0;
  FileStatus status;
};

// Keeps `bytes` in a new file "PATH.extra" (".extra2" and on when that is
// taken); `kept` names it.
FileStatus KeepBeside(const std::string& path, std::string_view bytes, std::string& kept);

// ---- staging ----

// A new file without a name in `directory` (gone when closed, so a kill
// leaves nothing behind), for data kept before a replace takes it.
FileStatus OpenScratchFile(const std::string& directory, int& fd);
// Copies `length` bytes of `from` at `offset` to the position of `to` (in
// the kernel where it can); FILE_SHORT when `from` ends first.
FileStatus CopyRange(int from, std::int64_t offset, std::int64_t length, int to);

// ---- the same file ----

// Whether the open file is still the one `path` names: another copy of
// Creelbox may have renamed a new file over it, or someone removed or moved
// it. ENOENT when the name leads nowhere now.
FileStatus SameFile(int fd, const std::string& path);

// ---- locks ----

// An exclusive advisory lock (flock) on an open file, held until released or
// the lock record is destroyed. Every copy of Creelbox takes it around each
// change of a file, so a command that rewrites or changes records keeps it
// for as long as it works.
struct FileLock {
  int fd = -1;
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
};
// Opens `path` (read and write) and locks it, the file the name gives once
// locked, waiting out a holder that only appends (about a second): FILE_BUSY
// when another process holds the lock longer.
FileStatus LockFile(const std::string& path, FileLock& lock);
void UnlockFile(FileLock& lock);
// Locks an open descriptor, waiting up to `waitMs` for a holder that only
// appends (FILE_BUSY after that); LockOpenFile's lock goes with UnlockOpenFile.
FileStatus LockOpenFile(int fd, int waitMs);
void UnlockOpenFile(int fd);

// ---- replacing a file as a whole ----

// The name a replace writes through: the file a symbolic link leads to
// (followed to the end), so that a link stays a link and its target gets the
// new contents; `path` itself when it is no link.
std::string ReplaceTarget(const std::string& path);

// Writes the new contents to a new file beside the target (`fill` is given
// its descriptor and writes with WriteNext), flushes it to the disk and
// renames it over the target, keeping the old file's permissions. On any
// failure the old file is as it was and the new one is gone, also when
// `fill` throws (out of memory), which then goes on to the caller. Through a
// symbolic link the target is the file it leads to (ReplaceTarget); a file
// with other hard links is refused (FILE_HARD_LINKED), as the rename would
// silently part it from them.
//
// A command that holds the lock of `path` passes it as `lock`: the new file is
// locked before it takes the old one's place and the lock moves to it, so no
// other copy can change the file in between nor append to the old one once
// it is gone. A lock holder's replace also removes the new files that a copy
// killed in the middle of a replace left beside it.
FileStatus ReplaceFileWith(const std::string& path, const std::function<FileStatus(int fd)>& fill,
                           FileLock* lock = nullptr);
FileStatus ReplaceFile(const std::string& path, std::string_view bytes, FileLock* lock = nullptr);
// The same with new contents already written to `staged`, a file without a
// name (OpenScratchFile) on the target's file system: it is given the new
// file's name beside the target, flushed and renamed over it, so that its
// data are not written again. Fails as a replace would, and also where the
// file cannot be named (another file system, no such file); the caller's
// descriptor stays open and the caller's to close.
FileStatus ReplaceFileWithStaged(const std::string& path, int staged, FileLock* lock = nullptr);

// The new file a replace is writing now ("" when none), for the handler of a
// signal that ends the program: it removes the file rather than leave it.
// Safe to call from a signal handler.
const char* ReplaceInProgress();

}  // namespace tui
