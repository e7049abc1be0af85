// The file layer's one seam: a test makes a step of a file operation fail as
// the disk or the system would (ENOSPC, EIO, EFBIG, a failed sync, a failed
// rename), without replacing system calls or setting resource limits. Not for
// the application (it uses tui.h).
#pragma once

#include <functional>
#include <string>

namespace tui::fileseam {

enum class FileStep { Open, Read, Write, Sync, Truncate, Lock, Create, Rename };

// Asked before each step with the file it concerns (its name as opened, or as
// /proc gives it for an open descriptor); an answer other than 0 is the error
// number the step fails with. A failed write first writes half of its bytes,
// as a disk that fills up in the middle of a write does. Steps may come from
// several threads (the CSV export and the sort read on a few); the layer asks
// the fault once at a time, in no set order between the threads.
using FileFault = std::function<int(FileStep step, const std::string& path)>;
void SetFileFault(FileFault fault);  // an empty function ends the faults

// Sets a fault for the life of the object.
struct ScopedFileFault {
  explicit ScopedFileFault(FileFault fault) { SetFileFault(std::move(fault)); }
  ~ScopedFileFault() { SetFileFault({}); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

}  // namespace tui::fileseam
