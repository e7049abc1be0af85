// Feeds arbitrary bytes to the resource file readers as a whole resource file:
// the directory walk and every menu and form reader must stay inside the
// bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tui/form_internal.h"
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
  // The form reader: every form it takes must write back to the same bytes.
  for (int resource = 0; resource <= 8; ++resource) {
    std::size_t body = 0;
    if (tui::res::SeekResource(file, tui::res::SECTION_FORMS, resource, body) != 0) continue;
    std::vector<tui::form::FormObject> objects;
    if (!tui::form::ParseFormObjects(data + body, size - body, objects)) continue;
    std::vector<std::uint8_t> again = tui::form::EncodeFormObjects(objects);
    std::vector<tui::form::FormObject> back;
    if (!tui::form::ParseFormObjects(again.data(), again.size(), back) ||
        back.size() != objects.size())
      __builtin_trap();
  }
  // Walk what was loaded, as the engines would.
  std::size_t total = 0;
  for (int m = 1; m <= tui::MENU_SLOTS; ++m)
    for (int i = 0; i <= tui::MenuItemCount(m); ++i) total += tui::GetMenuEntry(m, i).Text.size();
  return total == std::size_t(-1);
}
