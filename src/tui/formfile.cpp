// The form resource format, and the form tables that it and the resource
// compiler share with the form manager (none of this draws or reads input).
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
#include <algorithm>
#include <set>

#include "form_internal.h"
#include "resfile.h"

namespace tui::form {

namespace {
int Word(const std::uint8_t* p) { return GetInt16LE(p); }
}  // namespace

// The tables as InitForms leaves them; they start that way too, so a form
// used before InitForms still has its built-in masks.
FormState FreshState() {
  FormState s;
  s.masks[11] = "L";
  s.masks[12] = "99-99-9999";
  s.masks[13] = "99:99";
  s.masks[14] = "999-9999";
  s.masks[15] = "999-99-9999";
  s.masks[16] = "9999-9999-9999-9999";
  s.masks[17] = "99999-9999";
  return s;
}

FormState& State() {
  static FormState state = FreshState();
  return state;
}

bool IsValidType(int type) {
  return (type >= 1 && type <= 9) || (type >= FIRST_MASK && type <= LAST_MASK);
}

std::string MaskOf(const FormObject& o) {
  const int width = std::clamp(o.width, 0, EDIT_MAX);
  if (o.kind != OBJ_FIELD) return std::string(width, 'X');
  const int t = o.dataType;
  if (t >= FIRST_MASK && t <= LAST_MASK) {
    const std::string& m = State().masks[t];
    return m.empty() ? std::string(width, 'X') : m.substr(0, EDIT_MAX);
  }
  if (t >= TYPE_NUMTEXT && t <= TYPE_DOUBLE) {
    std::string m(width, '#');
    if (o.decimals > 0 && o.decimals < width) m[width - o.decimals - 1] = '.';
    return m;
  }
  return std::string(width, 'X');
}

int ValueSize(const FormObject& o) {
  if (o.kind == OBJ_KEYTHROUGH) return o.width;
  if (o.kind != OBJ_FIELD) return 2;
  switch (o.dataType) {
    case TYPE_INT16:
      return 2;
    case TYPE_INT32:
      return 4;
    case TYPE_SINGLE:
      return 4;
    case TYPE_DOUBLE:
      return 8;
    default:
      break;
  }
  if (o.dataType >= FIRST_MASK && o.dataType <= LAST_MASK) return int(MaskOf(o).size());
  return o.width;
}

res::Bytes EncodeFormObjects(const std::vector<FormObject>& objects) {
  res::Bytes out;
  res::PutWord(out, std::uint16_t(objects.size()));
  for (const FormObject& o : objects) {
    std::string label = o.label.substr(0, 20);
    label.resize(20, ' ');
    res::PutText(out, label);
    res::PutByte(out, std::uint8_t(o.hot));
    for (int v : {o.row, o.col, o.width, o.decimals, o.attr, o.focusAttr, o.helpTopic, o.group,
                  o.kind, o.dataType, o.firstLine, o.number, 0, o.focus, 0, o.offset, o.size})
      res::PutWord(out, std::uint16_t(v));
  }
  return out;
}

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

}  // namespace tui::form
