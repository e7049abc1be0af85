// Path names: splitting into parts and the absolute form.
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

}  // namespace tui
