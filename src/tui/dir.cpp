// Directory routines: the current directory, drives (none on Linux) and the
// pattern search that the file picker lists.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tui.h"

namespace tui {
namespace {

// The search in progress: FindFirstFile reads the whole directory at once so
// that FindNextFile never holds a directory stream open between calls.
struct Search {
  std::vector<std::string> names;
  std::size_t next = 0;
};
Search search;

char Fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool Match(std::string_view p, std::string_view n) {
  // Iterative glob with one backtrack point: linear enough for file names.
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || Fold(p[pi]) == Fold(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool MatchPattern(std::string_view pattern, std::string_view name) {
  if (Match(pattern, name)) return true;
  // "NAME.*" also finds "NAME", as "*.*" finds every file.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return Match(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

std::string GetCurrentDir(std::string_view) {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

int SetDrive(std::string_view) { return 0; }

std::string FindFirstFile(std::string_view pattern) {
  search = {};
  std::string dir = ".";
  std::string_view name = pattern;
  if (auto slash = pattern.rfind('/'); slash != std::string_view::npos) {
    dir = std::string(pattern.substr(0, slash));
    if (dir.empty()) dir = "/";
    name = pattern.substr(slash + 1);
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  const bool dotNames = !name.empty() && name[0] == '.';
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry.empty() || (entry[0] == '.' && !dotNames)) continue;
    if (entry == "." || entry == "..") continue;
    if (!MatchPattern(name, entry)) continue;
    // Only ordinary files (a link to one counts); directories and devices are
    // not something to open as a log.
    struct stat st;
    std::string full = dir + "/" + std::string(entry);
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    search.names.emplace_back(entry);
  }
  closedir(d);
  return FindNextFile();
}

std::string FindNextFile() {
  if (search.next >= search.names.size()) return "";
  return search.names[search.next++];
}

}  // namespace tui
