// Small helpers the fuzz targets share: a private scratch directory for the
// files a reader opens, writing an input's bytes there, and cutting one input
// into the parts a target feeds to several readers.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

// A property that failed: said with its line, so a finding needs no debugger.
[[noreturn]] inline void Fail(const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d\n", file, line);
  std::abort();
}
#define FUZZ_FAIL() ::fuzz::Fail(__FILE__, __LINE__)

// A new directory of this run (memory-backed when the machine has one),
// removed with what it holds when the run ends: a campaign in fork mode
// starts a new run every minute or two, and each would leave its files in
// memory.
inline std::string ScratchDir(const char* target) {
  static std::vector<std::string> made;
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  dir += std::string("/creelbox-") + target + "-XXXXXX";
  if (!mkdtemp(dir.data())) std::abort();
  if (made.empty())
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& d : made) std::filesystem::remove_all(d, ignored);
    });
  made.push_back(dir);
  return dir;
}

// The scratch directory as the current one while it lives (readers of files
// named relative to it), then back to where the fuzzer was started, so its
// findings land there.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    if (!getcwd(old_, sizeof old_) || chdir(dir.c_str()) != 0) std::abort();
  }
  ~InDirectory() {
    if (chdir(old_) != 0) std::abort();
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  char old_[4096];
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

// The pieces of `bytes` between the separator bytes; at most `most` pieces,
// the last one keeping the rest (separators included).
inline std::vector<std::string_view> Split(std::string_view bytes, char separator,
                                           std::size_t most) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < most) {
    const std::size_t at = bytes.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + 1);
  }
  parts.push_back(bytes);
  return parts;
}

}  // namespace fuzz
