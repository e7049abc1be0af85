// Encoding and decoding of the menu resources.
#include "menufile.h"

namespace tui::menufile {

using res::ByteReader;
using res::Bytes;

// The count leaves out the title, but the loop writes count + 1 items because DecodeMenu expects a
// title every time. A menu with no Items still gets a blank one, 10 bytes in all.
void EncodeMenu(const Menu& menu, Bytes& out) {
  int count = menu.Items.empty() ? 0 : int(menu.Items.size()) - 1;
  res::PutWord(out, std::uint16_t(count));
  res::PutWord(out, std::uint16_t(menu.Width));
  Item blankTitle;
  for (int i = 0; i <= count; ++i) {
    const Item& item = menu.Items.empty() ? blankTitle : menu.Items[i];
    res::PutByte(out, item.Kind);
    res::PutWord(out, item.HelpTopic);
    res::PutByte(out, item.HotLetter);
    res::PutWord(out, std::uint16_t(item.Text.size()));
    res::PutText(out, item.Text);
  }
}

Bytes EncodeMenuBar(const std::vector<Menu>& menus) {
  Bytes out;
  res::PutWord(out, std::uint16_t(menus.size()));
  // Menus follow each other without lengths or offsets, so a reader finds the next one only by
  // decoding the one before.
  for (const Menu& m : menus) EncodeMenu(m, out);
  return out;
}

Bytes EncodeSingleMenu(const Menu& menu) {
  Bytes out;
  EncodeMenu(menu, out);
  return out;
}

Bytes EncodeColours(const Colours& c) {
  Bytes out;
  // This order is the file format and must match the list in DecodeColours: 17 words, or 34 bytes,
  // then the 6 spare words.
  for (std::uint16_t w :
       {c.BarAttr, c.TitleHighlightAttr, c.TitleHotAttr, c.PullTextAttr, c.PullHighlightAttr,
        c.PullHotAttr, c.PullSeparatorAttr, c.PullPointerAttr, c.PopTextAttr, c.PopHighlightAttr,
        c.PopHotAttr, c.PopSeparatorAttr, c.PopPointerAttr, c.PullBorder, c.PullShadow, c.PopBorder,
        c.PopShadow})
    res::PutWord(out, w);
  for (std::uint16_t w : c.Spare) res::PutWord(out, w);
  return out;
}

namespace {

bool DecodeItem(ByteReader& reader, Item& item) {
  item.Kind = reader.Byte();
  item.HelpTopic = reader.Word();
  item.HotLetter = reader.Byte();
  std::size_t length = reader.Word();
  item.Text = reader.Text(length);
  // A single test covers all five reads, which relies on failed staying set once a read has run
  // short.
  return !reader.failed;
}

}  // namespace

bool DecodeMenu(ByteReader& reader, Menu& menu, int maxItems) {
  menu = Menu{};
  int count = reader.SignedWord();
  menu.Width = reader.SignedWord();
  if (reader.failed || count < 0) {
    // A negative count is marked on the reader as well, since the position of whatever follows is
    // unknown.
    reader.failed = true;
    return false;
  }
  Item title;
  if (!DecodeItem(reader, title)) return false;
  menu.Items[0] = title;
  // Items are collected apart from the menu, so a failure halfway leaves the title alone and not a
  // partial list.
  std::vector<Item> items;
  for (int i = 1; i <= count; ++i) {
    Item item;
    if (!DecodeItem(reader, item)) return false;  // no items: the menu stays empty
    // Surplus items are still decoded to move the reader past them: with 40 in the file and a
    // limit of 30, the next menu is found after the 40th.
    if (i <= maxItems) items.push_back(std::move(item));
  }
  menu.Items.insert(menu.Items.end(), items.begin(), items.end());
  return true;
}

bool DecodeColours(ByteReader& reader, Colours& colours) {
  if (reader.Remaining() < COLOURS_USED_BYTES) return false;
  // Filled as a local copy and assigned at the end. With 40 bytes remaining, three spare words are
  // read and the other three become 0.
  Colours c;
  for (std::uint16_t* w :
       {&c.BarAttr, &c.TitleHighlightAttr, &c.TitleHotAttr, &c.PullTextAttr, &c.PullHighlightAttr,
        &c.PullHotAttr, &c.PullSeparatorAttr, &c.PullPointerAttr, &c.PopTextAttr,
        &c.PopHighlightAttr, &c.PopHotAttr, &c.PopSeparatorAttr, &c.PopPointerAttr, &c.PullBorder,
        &c.PullShadow, &c.PopBorder, &c.PopShadow})
    *w = reader.Word();
  // The spare words are kept when present; the engines never use them.
  for (std::uint16_t& w : c.Spare) w = reader.Remaining() >= 2 ? reader.Word() : 0;
  colours = c;
  return true;
}

}  // namespace tui::menufile
