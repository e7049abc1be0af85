// Forms read from section 1 of the resource file.
//
// A form resource is a skipped 16-bit word, the object count and one 55-byte
// record per object (all integers 16-bit little-endian):
//   0 label (20 bytes)  20 hot letter  21 row  23 column  25 width  27 decimals
//   29 attribute  31 focus attribute  33 help topic  35 group  37 kind
//   39 data type  41 first visible line  43 object number  45 owner window
//   47 focus flag  49 changed flag  51 value offset  53 value size
// The file is outside input: every count, kind, type and place is checked
// before an object enters the table, and a form that does not fit is refused
// as a whole.
#include <cstdio>
#include <set>
#include <vector>

#include "form_internal.h"

namespace tui {
namespace form {

namespace {

int Word(const std::uint8_t* p) { return std::int16_t(p[0] | (p[1] << 8)); }
unsigned UWord(const std::uint8_t* p) { return unsigned(p[0] | (p[1] << 8)); }

bool ReadFile(const std::string& name, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  std::uint8_t buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
    if (bytes.size() > (1u << 24)) break;  // far beyond any resource file
  }
  std::fclose(f);
  return true;
}

// Finds resource `number` of section 1; on success `start` is the offset of
// its first byte after the skipped word (resource 0: the whole file, no
// skipped word). Returns the toolkit error code.
int Locate(const std::vector<std::uint8_t>& file, int number, std::size_t& start) {
  if (number == 0) {
    start = 0;
    return 0;
  }
  if (number < 0 || file.size() < 88) return 63;
  const int sections = Word(&file[84]);
  if (sections < 1 || file.size() < 86 + 2 * std::size_t(sections)) return 63;
  const int inSection1 = Word(&file[86]);
  if (number > inSection1) return 63;
  const std::size_t entry = 86 + 2 * std::size_t(sections) + 2 * std::size_t(number - 1);
  if (entry + 2 > file.size()) return 63;
  const unsigned position = UWord(&file[entry]);
  if (position == 0) return 63;
  start = std::size_t(position) - 1 + 2;
  if (start > file.size()) return 63;
  return 0;
}

}  // namespace

bool ParseFormObjects(const std::uint8_t* data, std::size_t size, std::vector<FormObject>& out) {
  out.clear();
  if (size < 2) return false;
  const int count = Word(data);
  if (count < 0 || count > TABLE_SIZE) return false;
  if (2 + std::size_t(count) * FILE_OBJECT_BYTES > size) return false;
  std::set<int> numbers;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* r = data + 2 + std::size_t(i) * FILE_OBJECT_BYTES;
    FormObject o;
    o.label.assign(reinterpret_cast<const char*>(r), 20);
    while (!o.label.empty() && (o.label.back() == ' ' || o.label.back() == '\0'))
      o.label.pop_back();
    for (char& c : o.label)
      if (c == '\0') c = ' ';
    o.hot = r[20] ? char(r[20]) : ' ';
    o.row = Word(r + 21);
    o.col = Word(r + 23);
    o.width = Word(r + 25);
    o.decimals = Word(r + 27);
    o.attr = Word(r + 29) & 0xFF;
    o.focusAttr = Word(r + 31) & 0xFF;
    o.helpTopic = Word(r + 33);
    o.group = Word(r + 35);
    o.kind = Word(r + 37);
    o.dataType = Word(r + 39);
    o.firstLine = Word(r + 41);
    o.number = Word(r + 43);
    o.focus = Word(r + 47);
    o.changed = 0;
    o.offset = Word(r + 51);
    o.size = Word(r + 53);
    if (o.kind < OBJ_FIELD || o.kind > OBJ_BARBUTTON) return false;
    if (o.number < 1 || o.number > MAX_OBJECT_NO || !numbers.insert(o.number).second) return false;
    if (o.row < 1 || o.row > 255 || o.col < 1 || o.col > 255) return false;
    if (o.width < 1 || o.width > 255 || o.decimals < 0 || o.group < 0) return false;
    if (o.offset < 0 || o.size < 0) return false;
    if (o.kind == OBJ_FIELD || o.kind == OBJ_KEYTHROUGH) {
      if (o.width > EDIT_MAX) return false;
      if (o.kind == OBJ_FIELD && !IsValidType(o.dataType)) return false;
    }
    if (o.kind == OBJ_LISTBOX && (o.group < 1 || o.group > 5 || o.width < 3 || o.decimals < 3))
      return false;
    if (o.kind == OBJ_FIELD && o.decimals >= o.width && o.decimals > 0) return false;
    if (o.size < ValueSize(o)) return false;
    out.push_back(o);
  }
  return true;
}

}  // namespace form

using namespace form;

int LoadForm(std::string_view fileName, int resourceNo, int window) {
  DeleteObjectsOf(window);
  std::vector<std::uint8_t> file;
  if (!ReadFile(std::string(fileName), file)) {
    SetToolkitError(53);
    return 53;
  }
  std::size_t start = 0;
  int err = Locate(file, resourceNo, start);
  std::vector<FormObject> objects;
  if (err == 0 && !ParseFormObjects(file.data() + start, file.size() - start, objects)) err = 63;
  FormState& s = State();
  if (err == 0) {
    int free = 0;
    for (const auto& slot : s.table) free += slot.number == 0;
    if (int(objects.size()) > free) err = 63;
  }
  if (err == 0) {
    // A record bound before the form was loaded must hold every value.
    for (FormObject& o : objects) {
      o.window = window;
      if (WindowState(window).record && !ValueFits(o)) err = 63;
    }
  }
  if (err == 0) {
    std::size_t next = 0;
    for (const FormObject& o : objects) {
      while (s.table[next].number != 0) ++next;
      s.table[next] = o;
    }
    WindowState(window).currentObject = 0;
    MarkDirty(window);
  }
  SetToolkitError(err);
  return err;
}

}  // namespace tui
