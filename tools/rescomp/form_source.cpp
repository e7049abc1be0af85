// Form sources: the objects of a form, one line each.
//
//   form 6 record 4                      form resource 6, bound to a 4-byte record
//     1 field  at 2 24 width 2 type int16 offset 0 topic 52 hot K
//     2 radio  at 4 3 "Ascending"  hot A group 1 offset 2
//     3 radio  at 5 3 "Descending" hot D group 1
//     4 button at 7 5 "Ok" hot O group 2
//
// A line is the object number (1..127, each once), its kind and settings in
// any order:
//   kinds     field, button, checkbox, radio, keythrough, vscroll, hscroll,
//             framed, list, bar
//   at R C    row and column in the window's client area (required)
//   "Label"   caption of buttons, check boxes and radio buttons (20 at most)
//   width N   fields and key-through objects; length N for scroll bars;
//             rows R cols C for list boxes
//   type T    fields: text, proper, upper, lower, numtext, int16, int32,
//             single, double, or a mask: logical, date, time, phone7, ssn,
//             card, zip (11..17), or "mask N" for the application's masks
//             18..32 (then width N must be the mask's length)
//   decimals D   numeric fields
//   offset N  where the value lies in the record; without it the value takes
//             the next free bytes (a group shares the first member's word)
//   group N   button group; list N for list boxes (1..5)
//   hot X, topic N, attr A, focus-attr A (0 = the window's attribute),
//   first N (a list box's first line shown), skip (shown, not a tab stop),
//   hidden (not shown)
// Sizes follow from the type: width bytes for text, 2 / 4 / 4 / 8 for int16
// / int32 / single / double, 2 for every other kind's word. With "record N"
// every value must lie inside those N bytes.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "source.h"
#include "tui/form_internal.h"

namespace rescomp {

using tui::form::FormObject;

namespace {

const std::map<std::string, int>& Kinds() {
  static const std::map<std::string, int> kinds = {
      {"field", tui::OBJ_FIELD},           {"button", tui::OBJ_BUTTON},
      {"checkbox", tui::OBJ_CHECKBOX},     {"radio", tui::OBJ_RADIO},
      {"keythrough", tui::OBJ_KEYTHROUGH}, {"vscroll", tui::OBJ_VSCROLL},
      {"hscroll", tui::OBJ_HSCROLL},       {"framed", tui::OBJ_FRAMEDBUTTON},
      {"list", tui::OBJ_LISTBOX},          {"bar", tui::OBJ_BARBUTTON},
  };
  return kinds;
}

const std::map<std::string, int>& Types() {
  static const std::map<std::string, int> types = {
      {"text", 1},    {"proper", 2}, {"upper", 3},  {"lower", 4},    {"numtext", 5}, {"int16", 6},
      {"int32", 7},   {"single", 8}, {"double", 9}, {"logical", 11}, {"date", 12},   {"time", 13},
      {"phone7", 14}, {"ssn", 15},   {"card", 16},  {"zip", 17},
  };
  return types;
}

int BuiltInMaskLength(int type) {
  static const int lengths[] = {1, 10, 5, 8, 11, 19, 10};
  return (type >= 11 && type <= 17) ? lengths[type - 11] : 0;
}

bool Captioned(int kind) {
  return kind == tui::OBJ_BUTTON || kind == tui::OBJ_CHECKBOX || kind == tui::OBJ_RADIO ||
         kind == tui::OBJ_FRAMEDBUTTON || kind == tui::OBJ_BARBUTTON;
}

struct Parsed {
  FormObject o;
  bool hasAt = false, hasWidth = false, hasOffset = false, hasType = false;
  bool hasLabel = false;
};

bool ParseObject(const Block& block, const Line& line, Parsed& p, Diagnostics& diag) {
  auto fail = [&](const std::string& message) {
    diag.Error(block, line, message);
    return false;
  };
  const auto& w = line.words;
  long number = 0;
  if (w[0].quoted || !ParseNumber(w[0].text, tui::form::MAX_OBJECT_NO, number) || number < 1)
    return fail("a line starts with its object number 1.." +
                std::to_string(tui::form::MAX_OBJECT_NO));
  if (w.size() < 2 || w[1].quoted || !Kinds().count(w[1].text))
    return fail("object " + std::to_string(number) +
                " needs a kind: field, button, checkbox, radio, keythrough, vscroll, hscroll, "
                "framed, list or bar");
  FormObject& o = p.o;
  o.number = int(number);
  o.kind = Kinds().at(w[1].text);
  o.focus = (o.kind == tui::OBJ_VSCROLL || o.kind == tui::OBJ_HSCROLL) ? 0 : 1;
  o.dataType = o.kind == tui::OBJ_FIELD ? tui::TYPE_TEXT : 0;
  auto value = [&](std::size_t i, long max, long& v, const char* what) {
    if (i >= w.size() || w[i].quoted || !ParseNumber(w[i].text, max, v))
      return fail(std::string(what) + " needs a number 0.." + std::to_string(max));
    return true;
  };
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::string& key = w[i].text;
    long v = 0, v2 = 0;
    if (w[i].quoted) {
      if (w[i].text.size() > 20) return fail("a label holds at most 20 characters");
      o.label = w[i].text;
      p.hasLabel = true;
    } else if (key == "at") {
      if (!value(i + 1, 255, v, "at") || !value(i + 2, 255, v2, "at")) return false;
      if (v < 1 || v2 < 1) return fail("at needs a row and a column from 1");
      o.row = int(v);
      o.col = int(v2);
      p.hasAt = true;
      i += 2;
    } else if (key == "width" || key == "length" || key == "rows") {
      if (!value(++i, 255, v, key.c_str())) return false;
      if (v < 1) return fail(key + " must be at least 1");
      o.width = int(v);
      p.hasWidth = true;
    } else if (key == "cols" || key == "decimals") {
      if (!value(++i, 255, v, key.c_str())) return false;
      o.decimals = int(v);
    } else if (key == "type") {
      if (++i >= w.size()) return fail("type needs a name");
      if (w[i].text == "mask") {
        if (!value(++i, 32, v, "mask") || v < 11) return fail("mask needs a number 11..32");
        o.dataType = int(v);
      } else if (Types().count(w[i].text)) {
        o.dataType = Types().at(w[i].text);
      } else {
        return fail("unknown type \"" + w[i].text + "\"");
      }
      p.hasType = true;
    } else if (key == "offset") {
      if (!value(++i, 32767, v, "offset")) return false;
      o.offset = int(v);
      p.hasOffset = true;
    } else if (key == "group" || key == "list") {
      if (!value(++i, 32767, v, key.c_str())) return false;
      o.group = int(v);
    } else if (key == "hot") {
      if (++i >= w.size() || w[i].text.size() != 1) return fail("hot needs one letter");
      o.hot = w[i].text[0];
    } else if (key == "topic") {
      if (!value(++i, 65535, v, "topic")) return false;
      o.helpTopic = int(v);
    } else if (key == "attr" || key == "focus-attr") {
      if (!value(++i, 255, v, key.c_str())) return false;
      (key == "attr" ? o.attr : o.focusAttr) = int(v);
    } else if (key == "first") {
      if (!value(++i, 32767, v, "first")) return false;
      o.firstLine = int(v);
    } else if (key == "skip") {
      o.focus = 0;
    } else if (key == "hidden") {
      o.focus = -1;
    } else {
      return fail("unexpected \"" + key + "\"");
    }
  }
  if (!p.hasAt) return fail("object " + std::to_string(o.number) + " needs \"at ROW COLUMN\"");
  if (Captioned(o.kind)) {
    if (!p.hasLabel) return fail("a " + w[1].text + " needs its label in quotes");
    if (o.hot != ' ') {
      bool found = false;
      for (char c : o.label)
        found = found || std::toupper(static_cast<unsigned char>(c)) ==
                             std::toupper(static_cast<unsigned char>(o.hot));
      if (!found) return fail(std::string("hot letter ") + o.hot + " is not in the label");
    }
    if (!p.hasWidth)
      o.width =
          int(o.label.size()) + ((o.kind == tui::OBJ_CHECKBOX || o.kind == tui::OBJ_RADIO) ? 3 : 4);
  }
  if (o.kind == tui::OBJ_FIELD) {
    const int builtIn = BuiltInMaskLength(o.dataType);
    if (builtIn) {
      if (p.hasWidth && o.width != builtIn)
        return fail("the mask of this type is " + std::to_string(builtIn) + " wide");
      o.width = builtIn;
    } else if (!p.hasWidth) {
      return fail("a field needs its width");
    }
    if (o.width > tui::form::EDIT_MAX)
      return fail("a field is at most " + std::to_string(tui::form::EDIT_MAX) + " wide");
    if (o.decimals > 0 && (o.dataType < tui::TYPE_NUMTEXT || o.dataType > tui::TYPE_DOUBLE))
      return fail("decimals are for numeric types");
    if (o.decimals > 0 && o.decimals >= o.width - 1)
      return fail("the decimals leave no room before the point");
  } else if (p.hasType) {
    return fail("only fields have a type");
  }
  if (o.kind == tui::OBJ_KEYTHROUGH && (!p.hasWidth || o.width > tui::form::EDIT_MAX))
    return fail("a key-through object needs a width up to " + std::to_string(tui::form::EDIT_MAX));
  if ((o.kind == tui::OBJ_VSCROLL || o.kind == tui::OBJ_HSCROLL) && (!p.hasWidth || o.width < 3))
    return fail("a scroll bar needs its length (3 or more)");
  if (o.kind == tui::OBJ_LISTBOX) {
    if (!p.hasWidth || o.width < 3 || o.decimals < 3)
      return fail("a list box needs rows and cols (3 or more each)");
    if (o.group < 1 || o.group > 5) return fail("a list box shows list 1..5 (list N)");
  }
  o.size = tui::form::ValueSize(o);
  return true;
}

}  // namespace

void CompileForm(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag) {
  int resource = BlockResourceNumber(block, diag);
  if (resource == 0 || !ClaimResource(block, tui::res::SECTION_FORMS, resource, image, diag))
    return;
  const Line& head = block.lines[0];
  long recordSize = -1;
  bool ok = true;
  for (std::size_t i = 2; i < head.words.size(); i += 2) {
    if (head.words[i].text == "record" && i + 1 < head.words.size() &&
        ParseNumber(head.words[i + 1].text, 32767, recordSize))
      continue;
    diag.Error(block, head, "after the form number only \"record N\" may follow");
    ok = false;
    break;
  }
  std::vector<FormObject> objects;
  std::set<int> numbers;
  std::map<int, int> groupOffsets;
  int next = 0;
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    const Line& line = block.lines[i];
    Parsed p;
    if (!ParseObject(block, line, p, diag)) {
      ok = false;
      continue;
    }
    FormObject& o = p.o;
    if (!numbers.insert(o.number).second) {
      diag.Error(block, line, "object " + std::to_string(o.number) + " is defined twice");
      ok = false;
      continue;
    }
    const bool grouped =
        o.group != 0 && o.kind >= tui::OBJ_BUTTON && o.kind <= tui::OBJ_FRAMEDBUTTON;
    if (!p.hasOffset) {
      if (grouped && groupOffsets.count(o.group))
        o.offset = groupOffsets[o.group];
      else
        o.offset = next;
    }
    if (grouped && !groupOffsets.count(o.group)) groupOffsets[o.group] = o.offset;
    next = std::max(next, o.offset + o.size);
    if (recordSize >= 0 && o.offset + o.size > recordSize) {
      diag.Error(block, line,
                 "the value (bytes " + std::to_string(o.offset) + ".." +
                     std::to_string(o.offset + o.size - 1) + ") lies outside the record of " +
                     std::to_string(recordSize) + " bytes");
      ok = false;
    }
    objects.push_back(o);
  }
  if (objects.size() > std::size_t(tui::form::TABLE_SIZE)) {
    diag.Error(block, head,
               "a form holds at most " + std::to_string(tui::form::TABLE_SIZE) + " objects");
    ok = false;
  }
  if (ok) image.Set(tui::res::SECTION_FORMS, resource, tui::form::EncodeFormObjects(objects));
}

}  // namespace rescomp
