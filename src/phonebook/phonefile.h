// The telephone directory file on disk. Each command opens it itself and
// closes it before it returns.
//
// The file is named by the user's directory (normally "DBFV3.OVL" in the
// directory Creelbox is started from), so anything may stand under that name:
// it is opened without blocking and refused unless it is an ordinary file, so
// that a pipe or a device can never hang the program. Every read is checked
// against the bytes actually read.
//
// Commands that change the directory take the advisory lock of tui::LockFile
// first and work through the locked descriptor; another copy of Creelbox
// holding it makes the command refuse with app::FILE_IN_USE_MESSAGE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phonebook/phonerecord.h"
#include "tui/tui_file.h"

namespace phonebook {

enum class OpenResult {
  Opened,
  Missing,  // no file of that name (only when not asked to create it)
  Busy,     // another copy of Creelbox holds the lock
  Failed    // cannot be opened, or not an ordinary file; `error` says why
};

struct DirectoryFile {
  int fd = -1;         // reading only; when changing, lock.fd is used
  tui::FileLock lock;  // held while a command changes the directory
  int Descriptor() const { return lock.fd >= 0 ? lock.fd : fd; }
  DirectoryFile() = default;
  DirectoryFile(const DirectoryFile&) = delete;
  DirectoryFile& operator=(const DirectoryFile&) = delete;
  ~DirectoryFile();
};

// For the list: read only, no lock.
OpenResult OpenForReading(const std::string& path, DirectoryFile& file, std::string& error);
// For add, modify, delete and sort: read and write under the lock. With
// `create` a missing file is made empty first.
OpenResult OpenForChanging(const std::string& path, bool create, DirectoryFile& file,
                           std::string& error);
void CloseDirectory(DirectoryFile& file);

// Complete entries now in the file.
long EntryCount(const DirectoryFile& file);
// Entry n (from 1); false past the last complete entry or when the device fails.
bool ReadEntry(const DirectoryFile& file, long n, PhoneBytes& rec);
// Writes entry n (1 .. count + 1) and pushes it to the disk. A write that
// fails part-way leaves the entries as they were (an append is cut back, an
// entry written over is written back), so a failure never leaves half an entry.
tui::FileStatus WriteEntry(const DirectoryFile& file, long n, const PhoneBytes& rec);
// Bytes after the last whole entry (a file cut short, or written by another
// program): the next append would cover them and a sort would drop them.
long ExtraBytes(const DirectoryFile& file);
// Copies them into a new file beside the directory, "DBFV3.OVL.extra" (or
// ".extra2" and on when that is taken), flushed. Ok when there are none or
// they were kept (`keptPath` then names the copy).
tui::FileStatus KeepExtraBytes(const DirectoryFile& file, const std::string& path,
                               std::string& keptPath);

// The first `count` entries as one block of count * 183 bytes; false when
// fewer bytes could be read.
bool ReadEntries(const DirectoryFile& file, long count, std::vector<std::uint8_t>& bytes);

// The entries a block of directory bytes holds (a partial entry at the end
// not counting), decoded.
std::vector<PhoneRecord> ParseDirectory(const std::uint8_t* data, std::size_t size);

}  // namespace phonebook
