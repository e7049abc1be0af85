/*
 * Finds read-only files by trying an ordered list of directories and taking the first readable
 * regular file. The directory list is rebuilt on each LookupResource call, and the result carries
 * the directories tried, which MissingResourceMessage turns into text. RequireResources ends the
 * program at the first name that fails, while FindResource falls back to the bare name.
 */
#include "app/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "tui/tui.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink writes no terminating null, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  return fs::path(buf).parent_path().string();
}

// A regular file we may read; a directory of that name does not count.
bool ReadableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::vector<std::string> ResourceSearchDirs() {
  std::vector<std::string> dirs{"."};
  std::string exe = ExecutableDir();
  if (!exe.empty()) {
    for (fs::path p : {fs::path(exe), fs::path(exe) / ".." / "share" / "creelbox"}) {
      std::string dir = p.lexically_normal().string();
      // By now "/opt/bin/../share/creelbox" has become "/opt/share/creelbox"; the size test keeps
      // a root directory "/" from turning empty.
      if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
  }
  return dirs;
}

ResourceLookup LookupResourceIn(std::string_view name, const std::vector<std::string>& dirs) {
  ResourceLookup result;
  for (const std::string& dir : dirs) {
    // Noted before the test, so a failed lookup lists every directory.
    result.searched.push_back(dir);
    std::string path = dir == "." ? std::string(name) : dir + "/" + std::string(name);
    if (ReadableFile(path)) {
      result.found = true;
      result.path = path;
      return result;
    }
  }
  return result;
}

ResourceLookup LookupResource(std::string_view name) {
  return LookupResourceIn(name, ResourceSearchDirs());
}

std::string FindResource(std::string_view name) {
  ResourceLookup lookup = LookupResource(name);
  return lookup.found ? lookup.path : std::string(name);
}

std::string MissingResourceMessage(std::string_view name, const ResourceLookup& lookup) {
  std::string msg = "Creelbox cannot find its file " + std::string(name) + ". It looked in: ";
  for (std::size_t i = 0; i < lookup.searched.size(); ++i) {
    if (i) msg += ", ";
    const std::string& dir = lookup.searched[i];
    if (dir == ".") {
      // With an error code current_path does not throw, for instance when the directory has been
      // deleted; the message then goes without its path.
      std::error_code ec;
      fs::path cwd = fs::current_path(ec);
      msg += ec ? std::string("the current directory") : cwd.string() + " (the current directory)";
    } else {
      msg += dir;
    }
  }
  return msg + ".";
}

void RequireResources(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    ResourceLookup lookup = LookupResource(name);
    if (!lookup.found) tui::FatalExit(MissingResourceMessage(name, lookup));
  }
}

}  // namespace app
