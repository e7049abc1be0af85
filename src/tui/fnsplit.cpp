// Path names: splitting into parts and the absolute form.
#include <algorithm>
#include <filesystem>

#include "tui.h"

namespace tui {

void SplitPath(std::string_view path, std::string& drive, std::string& dir, std::string& name,
               std::string& ext) {
  drive.clear();
  dir.clear();
  name.clear();
  ext.clear();
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  std::string_view rest = path;
  if (auto slash = path.rfind('/'); slash != std::string_view::npos) {
    dir = std::string(path.substr(0, slash == 0 ? 1 : slash));
    rest = path.substr(slash + 1);
  }
  // The name runs up to the first dot and the extension is the rest, dot
  // included ("a.b.c": "a" and ".b.c"); a leading dot (".profile") names a
  // file rather than starting an extension.
  auto dot = rest.find('.', 1);
  if (dot == std::string_view::npos) {
    name = std::string(rest);
  } else {
    name = std::string(rest.substr(0, dot));
    ext = std::string(rest.substr(dot));
  }
}

std::string FullPathName(std::string_view path) {
  if (path.empty()) return "";
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) p = std::filesystem::path(path);
  std::string out = p.lexically_normal().string();
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string FitName(std::string_view name, int width) {
  if (width <= 0) return "";
  if (int(name.size()) <= width) return std::string(name);
  if (width == 1) return std::string(1, SHORTENED_MARK);
  const int room = width - 1;  // besides the mark
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  const int ext = dot == std::string_view::npos ? 0 : int(file.size() - dot);
  // At least half the room for the end, the extension when it leaves a start
  // to see, and of a path the file name when four characters of the start fit.
  int tail = room / 2;
  if (ext < room) tail = std::max(tail, ext);
  constexpr int PATH_START = 4;
  if (slash != std::string_view::npos && int(file.size()) <= room - PATH_START)
    tail = std::max(tail, int(file.size()));
  const int head = room - tail;
  return std::string(name.substr(0, std::size_t(head))) + SHORTENED_MARK +
         std::string(name.substr(name.size() - std::size_t(tail)));
}

}  // namespace tui
