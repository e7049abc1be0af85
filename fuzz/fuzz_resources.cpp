// Feeds arbitrary bytes to the resource file readers as a whole resource file:
// the directory walk and every menu reader must stay inside the bytes.
#include <cstddef>
#include <cstdint>

#include "tui/menustate.h"
#include "tui/resfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tui::res::ByteView file(data, size);
  for (int section = 0; section <= 6; ++section)
    for (int resource = 0; resource <= 4; ++resource) {
      std::size_t body = 0;
      std::uint16_t word = 0;
      tui::res::SeekResource(file, section, resource, body, &word);
    }
  for (int resource = 0; resource <= 3; ++resource)
    for (int menuNo : {0, 1, 12, 15, -1, -2}) tui::detail::LoadMenusFrom(file, resource, menuNo);
  // Walk what was loaded, as the engines would.
  std::size_t total = 0;
  for (int m = 1; m <= tui::MENU_SLOTS; ++m)
    for (int i = 0; i <= tui::MenuItemCount(m); ++i) total += tui::GetMenuEntry(m, i).Text.size();
  return total == std::size_t(-1);
}
