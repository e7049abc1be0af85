/*
 * Treats the directory file as an array of 183-byte records, working out counts and positions from
 * the file's current length at each call instead of storing them. A DirectoryFile carries the open
 * state: a plain descriptor for reading or the lock's descriptor for changes, with Descriptor()
 * choosing between them. One of the open functions has to succeed first; without a descriptor the
 * counts come back as 0 and single reads and writes are refused.
 */
#include "phonebook/phonefile.h"

#include <fcntl.h>

#include <cerrno>

namespace phonebook {

DirectoryFile::~DirectoryFile() { CloseDirectory(*this); }

OpenResult OpenForReading(const std::string& path, DirectoryFile& file, std::string& error) {
  CloseDirectory(file);
  tui::FileStatus s = tui::OpenFile(path, O_RDONLY, file.fd);
  if (s) return OpenResult::Opened;
  if (s.error == ENOENT) return OpenResult::Missing;
  error = s.Why();
  return OpenResult::Failed;
}

OpenResult OpenForChanging(const std::string& path, bool create, DirectoryFile& file,
                           std::string& error) {
  CloseDirectory(file);
  if (create) {
    // Without blocking: a pipe of that name with nobody reading fails at once.
    int fd = -1;
    // There is no O_TRUNC, so an existing directory keeps its entries. This descriptor only makes
    // sure that the file exists; the work goes through the one held by the lock below.
    tui::FileStatus s = tui::OpenFile(path, O_WRONLY | O_CREAT, fd, 0666);
    tui::CloseFile(fd);
    if (!s) {
      error = s.Why();
      return OpenResult::Failed;
    }
  }
  tui::FileStatus s = tui::LockFile(path, file.lock);
  if (s) return OpenResult::Opened;
  if (s.error == tui::FILE_BUSY) return OpenResult::Busy;
  // With `create` the file existed a moment ago, so its absence now is reported as a failure with
  // a reason, not as an empty Phone Book.
  if (!create && s.error == ENOENT) return OpenResult::Missing;
  error = s.Why();
  return OpenResult::Failed;
}

void CloseDirectory(DirectoryFile& file) {
  tui::CloseFile(file.fd);
  tui::UnlockFile(file.lock);
}

long EntryCount(const DirectoryFile& file) {
  std::int64_t size = 0;
  int fd = file.Descriptor();
  if (fd < 0 || !tui::FileSize(fd, size)) return 0;
  // Whole division leaves out a partial entry: 400 bytes count as 2 entries, and ExtraBytes
  // reports the other 34.
  return long(size / PHONE_RECORD_SIZE);
}

bool ReadEntry(const DirectoryFile& file, long n, PhoneBytes& rec) {
  int fd = file.Descriptor();
  if (fd < 0 || n < 1 || n > EntryCount(file)) return false;
  return bool(
      tui::ReadExactly(fd, std::int64_t(n - 1) * PHONE_RECORD_SIZE, rec.data(), rec.size()));
}

tui::FileStatus WriteEntry(const DirectoryFile& file, long n, const PhoneBytes& rec) {
  int fd = file.Descriptor();
  long count = EntryCount(file);
  // Writing beyond the end would leave a hole of blank entries.
  if (fd < 0 || n < 1 || n > count + 1) return tui::FileFailed(EINVAL);
  std::int64_t at = std::int64_t(n - 1) * PHONE_RECORD_SIZE;
  // With 10 entries, n = 11 is appended at byte 1830 and n = 10 is written over at byte 1647.
  // Stray bytes would also start at 1830, so they must be kept elsewhere before an append.
  if (n > count) return tui::AppendAt(fd, at, rec.data(), rec.size());
  return tui::OverwriteAt(fd, at, rec.data(), rec.size());
}

long ExtraBytes(const DirectoryFile& file) {
  std::int64_t size = 0;
  int fd = file.Descriptor();
  if (fd < 0 || !tui::FileSize(fd, size)) return 0;
  return long(size % PHONE_RECORD_SIZE);
}

tui::FileStatus KeepExtraBytes(const DirectoryFile& file, const std::string& path,
                               std::string& keptPath) {
  keptPath.clear();
  const long extra = ExtraBytes(file);
  if (extra == 0) return tui::FileOk();
  std::string bytes(std::size_t(extra), '\0');
  tui::FileStatus s =
      tui::ReadExactly(file.Descriptor(), std::int64_t(EntryCount(file)) * PHONE_RECORD_SIZE,
                       bytes.data(), bytes.size());
  return s ? tui::KeepBeside(path, bytes, keptPath) : s;
}

bool ReadEntries(const DirectoryFile& file, long count, std::vector<std::uint8_t>& bytes) {
  int fd = file.Descriptor();
  bytes.assign(std::size_t(count) * PHONE_RECORD_SIZE, 0);
  if (count <= 0) return count == 0;
  if (fd < 0 || count > EntryCount(file)) return false;
  return bool(tui::ReadExactly(fd, 0, bytes.data(), bytes.size()));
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
