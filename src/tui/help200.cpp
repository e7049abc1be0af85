// Stored screens and help topics: a topic of the library becomes a window,
// its picture decoded straight into the window's virtual screen.
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpfile.h"
#include "screen.h"
#include "tui.h"

namespace tui {
namespace {

constexpr int ERR_NOT_FOUND = 53;
constexpr int ERR_DAMAGED = 63;
// No library comes near this; a larger file is not one of ours.
constexpr std::streamoff MAX_LIBRARY_BYTES = 16 << 20;

std::string LibraryPath(int topic, const HelpContext& context) {
  std::string name =
      context.OneFilePerTopic ? std::to_string(topic) + context.Extension : context.FileName;
  if (name.find('/') != std::string::npos || context.Path.empty()) return name;
  std::string path = context.Path;
  if (path.back() != '/') path += '/';
  return path + name;
}

// Reads the whole file; false when it cannot be opened.
bool ReadLibrary(const std::string& path, std::vector<std::uint8_t>& bytes, bool& tooLarge) {
  std::string data;
  tooLarge = false;
  if (!ReadWhole(path, std::size_t(MAX_LIBRARY_BYTES), data)) {
    // A file that is there but too large is told apart from a missing one.
    tooLarge = FileExists(path) == 0;
    return tooLarge;
  }
  bytes.assign(data.begin(), data.end());
  return true;
}

// Writes the decoded picture into the current window's virtual screen, one
// PrintAt per run of cells that share an attribute.
void FillVirtualScreen(const detail::HelpTopicRecord& t, int rows) {
  const int line = t.LineLength();
  const std::size_t cells = t.cells.size();
  for (int r = 1; r <= rows; ++r) {
    int c = 1;
    while (c <= line && std::size_t((r - 1) * line + c - 1) < cells) {
      const std::size_t first = std::size_t((r - 1) * line + c - 1);
      const Attr attr = screen::CellAttr(t.cells[first]);
      std::string text;
      std::size_t i = first;
      while (c + int(i - first) <= line && i < cells && screen::CellAttr(t.cells[i]) == attr)
        text += char(screen::CellChar(t.cells[i++]));
      PrintAt(r, c, attr, text);
      c += int(text.size());
    }
  }
}

// Loads the topic into a new, defined window; 0 when nothing could be loaded
// (the error code says why).
int LoadTopic(int topic, const HelpContext& context, detail::HelpTopicRecord& t) {
  std::vector<std::uint8_t> file;
  bool tooLarge = false;
  if (!ReadLibrary(LibraryPath(topic, context), file, tooLarge)) {
    SetToolkitError(ERR_NOT_FOUND);
    return 0;
  }
  if (tooLarge) {
    SetToolkitError(ERR_DAMAGED);
    return 0;
  }
  return detail::LoadHelpFrom(file, topic, context, t);
}

}  // namespace

namespace detail {

int LoadHelpFrom(const std::vector<std::uint8_t>& file, int topic, const HelpContext& context,
                 HelpTopicRecord& t) {
  std::size_t offset = 0;
  if ((!context.OneFilePerTopic && !FindHelpTopic(file, topic, offset)) ||
      !DecodeHelpTopic(file, offset, t)) {
    SetToolkitError(ERR_DAMAGED);
    return 0;
  }
  const int handle = NewWindowHandle();
  if (handle == 0) screen::Fatal("No free window for help topic " + std::to_string(topic));
  int flags = t.flags & ~WF_HELP;
  if (context.Mode == 1) flags = t.flags;
  if (context.Mode == 2) flags = t.flags | (t.helpWindow ? WF_HELP : 0);
  DefineWindow(handle, t.virtualRows, t.virtualCols, t.attr, t.border, t.shadow, t.effect, flags);
  // A blank either side keeps the title off the frame's lines, as every other
  // window's title is (the no-break blank: a title's trailing blanks are cut).
  if (t.titlePos != 0) SetWindowTitle(t.titlePos, "\xFF" + t.title + "\xFF");
  FillVirtualScreen(t, std::min(t.virtualRows, GetWindowInfo(handle).virtualRows));
  SetToolkitError(0);
  return handle;
}

}  // namespace detail

int LoadHelp(int topic, const HelpContext& context) {
  detail::HelpTopicRecord t;
  return LoadTopic(topic, context, t);
}

int ShowHelp(int topic, const HelpContext& context) {
  detail::HelpTopicRecord t;
  const int handle = LoadTopic(topic, context, t);
  if (handle == 0) return 0;
  DisplayWindow(handle, t.top, t.left, t.height, t.width);
  if (context.Mode != 0) return handle;
  // Draw and forget: the picture stays on screen, the window goes.
  std::array<screen::Cell, screen::ROWS * screen::COLS> picture;
  std::copy_n(screen::Cells(), picture.size(), picture.begin());
  CloseWindow(handle);
  std::copy(picture.begin(), picture.end(), screen::Cells());
  return 0;
}

}  // namespace tui
