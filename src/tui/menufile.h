// Byte layout of the menu resources of the resource file, shared by the menu
// loader and the resource compiler.
//
//   menu bar (section 2):  menu count N, then N menus
//   single menu (section 3): one menu
//   menu:  item count c, item width w, then c + 1 items (item 0 is the title)
//   item:  kind byte, help topic word, hot letter byte, text length L, L bytes
//   colours (section 5): 46 bytes, 23 words
//
// (Each after the resource's skipped word; see resfile.h.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resfile.h"

namespace tui::menufile {

// Item kinds. Kinds above 0x80 can be chosen; "}" and "~" are drawn lines;
// any other value is a blank line.
constexpr std::uint8_t KIND_INACTIVE = 0x80;
constexpr std::uint8_t KIND_ITEM = 0x81;
constexpr std::uint8_t KIND_CHECKED = 0x82;
constexpr std::uint8_t KIND_SEPARATOR = '}';
constexpr std::uint8_t KIND_SHADED = '~';
constexpr std::uint8_t KIND_BLANK = 0;
inline bool Selectable(std::uint8_t kind) { return kind > 0x80; }

struct Item {
  std::uint8_t Kind = KIND_BLANK;
  std::uint16_t HelpTopic = 0;
  std::uint8_t HotLetter = 0;
  std::string Text;
  bool operator==(const Item&) const = default;
};

// Items[0] is the title; the item count is Items.size() - 1.
struct Menu {
  int Width = 0;
  std::vector<Item> Items{Item{}};
  bool operator==(const Menu&) const = default;
};

// The colour block, in file order.
struct Colours {
  std::uint16_t BarAttr = 0x70;
  std::uint16_t TitleHighlightAttr = 0x07;
  std::uint16_t TitleHotAttr = 0x74;
  std::uint16_t PullTextAttr = 0x70;
  std::uint16_t PullHighlightAttr = 0x07;
  std::uint16_t PullHotAttr = 0x74;
  std::uint16_t PullSeparatorAttr = 0x70;
  std::uint16_t PullPointerAttr = 0x70;
  std::uint16_t PopTextAttr = 0x70;
  std::uint16_t PopHighlightAttr = 0x07;
  std::uint16_t PopHotAttr = 0x74;
  std::uint16_t PopSeparatorAttr = 0x70;
  std::uint16_t PopPointerAttr = 0x70;
  std::uint16_t PullBorder = 1;
  std::uint16_t PullShadow = 2;
  std::uint16_t PopBorder = 1;
  std::uint16_t PopShadow = 2;
  std::uint16_t Spare[6] = {0, 0, 0, 0, 0, 0};
  bool operator==(const Colours&) const = default;
};
constexpr std::size_t COLOURS_BYTES = 46;
// The words the menu engines use; a block shorter than this is unusable.
constexpr std::size_t COLOURS_USED_BYTES = 34;

void EncodeMenu(const Menu& menu, res::Bytes& out);
res::Bytes EncodeMenuBar(const std::vector<Menu>& menus);
res::Bytes EncodeSingleMenu(const Menu& menu);
res::Bytes EncodeColours(const Colours& colours);

// Reads one menu. Items past `maxItems` are read over and dropped. When the
// data ends inside the menu, or its counts are out of range, returns false;
// `menu` then has whatever title was read and no items, and the reader has
// failed (the position of anything after it is unknown).
bool DecodeMenu(res::ByteReader& reader, Menu& menu, int maxItems);
// The used words of a colour block; false (colours untouched) when short.
bool DecodeColours(res::ByteReader& reader, Colours& colours);

}  // namespace tui::menufile
