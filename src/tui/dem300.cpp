// The form manager: object values in and out of the bound record, drawing,
// focus and the operations of the form API. The keys are in dem300_keys.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "form_internal.h"
#include "screen.h"
#include "seams.h"
#include "wm_internal.h"

namespace tui {
namespace form {

// strchr also finds the string's closing NUL, so a NUL byte would pass as a mask character without
// the second test.
bool IsMaskChar(char m) { return std::strchr("Aa9#NLX", m) != nullptr && m != '\0'; }
bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 165);
}
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return Cp437Upper(c); }
char Lower(char c) { return Cp437Lower(c); }

// A number in its field: the toolkit's picture formatter with the field's
// mask ("#####.##"). A number too wide for the field, or one a damaged record
// holds that is not a number at all, shows as asterisks rather than a wrong
// value.
std::string FormatPicture(double v, int width, int decimals) {
  // A negative width would turn into a huge length in the string constructors below, so it ends
  // here with an empty text.
  if (width <= 0) return "";
  if (!std::isfinite(v)) return std::string(width, '*');
  std::string picture(width, '#');
  // Width 8 with 2 decimals puts the point at index 8 - 2 - 1 = 5, giving "#####.##". When the
  // decimals leave no room for a point, the picture stays a whole number.
  if (decimals > 0 && decimals < width) picture[width - decimals - 1] = '.';
  std::string out = FormatNumber(picture, v);
  // A result of another length would spill over or fall short of the field, and a '%' is taken as
  // the formatter's overflow mark; both become asterisks.
  if (int(out.size()) != width || out.find('%') != std::string::npos)
    return std::string(width, '*');
  return out;
}

// What a typed number reads as: blanks ignored, the leading number taken,
// anything unreadable 0.
double ParseNumber(const std::string& text) {
  // Blanks are dropped inside the number too, so "1 2" reads as 12. strtod then stops at the first
  // character that does not belong: "12-3" gives 12.
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\0') s += c;
  if (s.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod leaves the end at the start when it found no number. It also accepts "inf" and "nan"
  // and overflows to infinity, so the finite test turns those into 0 as well.
  if (end == s.c_str() || !std::isfinite(v)) return 0;
  return v;
}

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and limits the result before the cast,
// because casting a double outside the integer's range is undefined. NaN passes neither
// comparison, so it is caught first.
std::int64_t RoundClamped(double v, std::int64_t lo, std::int64_t hi) {
  if (std::isnan(v)) return 0;
  double r = std::round(v);
  if (r < double(lo)) return lo;
  if (r > double(hi)) return hi;
  return std::int64_t(r);
}

// A blank is the one thing that starts a new word: "lake-front inn" becomes "Lake-front Inn".
void ProperCase(std::string& s) {
  bool start = true;
  for (char& c : s) {
    if (c == ' ') {
      start = true;
      continue;
    }
    c = start ? Upper(c) : Lower(c);
    start = false;
  }
}

// Types other than these three leave the text as it is, so callers can pass any type through here.
void Recase(std::string& s, int type) {
  if (type == TYPE_PROPER) ProperCase(s);
  if (type == TYPE_UPPER)
    for (char& c : s) c = Upper(c);
  if (type == TYPE_LOWER)
    for (char& c : s) c = Lower(c);
}

// The mask's literal characters in their places.
void ForceLiterals(std::string& s, const std::string& mask) {
  // Stops at the shorter of the two strings. With the mask "99/99" a blank value of five
  // characters becomes "  /  ".
  for (std::size_t i = 0; i < mask.size() && i < s.size(); ++i)
    if (!IsMaskChar(mask[i])) s[i] = mask[i];
}

bool IsFieldLike(const FormObject& o) { return o.kind == OBJ_FIELD || o.kind == OBJ_KEYTHROUGH; }
bool IsTabStopKind(int kind) {
  return kind == OBJ_FIELD || kind == OBJ_BUTTON || kind == OBJ_CHECKBOX || kind == OBJ_RADIO ||
         kind == OBJ_KEYTHROUGH || kind == OBJ_FRAMEDBUTTON || kind == OBJ_LISTBOX ||
         kind == OBJ_BARBUTTON;
}
// A focus above 0 makes a tab stop. At 0 the object is still drawn and gets a mouse zone; below 0
// it is neither drawn nor given a zone.
bool IsTabStop(const FormObject& o) { return o.focus > 0 && IsTabStopKind(o.kind); }

Attr WindowAttr(int window) { return GetWindowInfo(window).textAttr; }
// Attribute 0 means "not set" and falls back to the window's text attribute; an unset focus
// attribute falls back in turn to this one.
Attr NormalAttr(const FormObject& o) { return o.attr ? Attr(o.attr) : WindowAttr(o.window); }
Attr FocusAttr(const FormObject& o) { return o.focusAttr ? Attr(o.focusAttr) : NormalAttr(o); }

// The value of a field or key-through object as its text.
std::string ReadText(const FormObject& o) {
  std::string mask = MaskOf(o);
  const int width = int(mask.size());
  if (o.kind == OBJ_FIELD && !IsValidType(o.dataType)) screen::Fatal("TYPE Error");
  FormWindow& fw = WindowState(o.window);
  // With no record bound, or a value reaching past its end, the field shows as an empty mask
  // instead of reading foreign memory. Forms can therefore be drawn before BindFormBuffer is
  // called.
  if (!ValueFits(o)) {
    std::string blank(width, ' ');
    ForceLiterals(blank, mask);
    return blank;
  }
  const std::uint8_t* p = fw.record + o.offset;
  // A key-through object is read as plain text whatever its data type says; WriteText does the
  // same.
  const int type = o.kind == OBJ_FIELD ? o.dataType : TYPE_TEXT;
  switch (type) {
    case TYPE_INT16:
      return FormatPicture(double(GetInt16LE(p)), width, o.decimals);
    case TYPE_INT32:
      return FormatPicture(double(GetInt32LE(p)), width, o.decimals);
    case TYPE_SINGLE:
      return FormatPicture(GetSingleLE(p), width, o.decimals);
    case TYPE_DOUBLE:
      return FormatPicture(GetDoubleLE(p), width, o.decimals);
    default:
      break;
  }
  std::string s(width, ' ');
  // Bytes beyond the object's size stay blank and NULs turn into blanks, so a zeroed record shows
  // as empty text.
  for (int i = 0; i < width && i < o.size; ++i) s[i] = p[i] ? char(p[i]) : ' ';
  Recase(s, type);
  // The literals are laid over the stored bytes, so the mask looks right even when the record does
  // not hold them.
  if (type >= FIRST_MASK) ForceLiterals(s, mask);
  return s;
}

// The reverse of ReadText. A value that does not fit the bound record is dropped without an error,
// so callers need not test for a record first.
void WriteText(const FormObject& o, std::string text) {
  if (o.kind == OBJ_FIELD && !IsValidType(o.dataType)) screen::Fatal("TYPE Error");
  if (!ValueFits(o)) return;
  const FormWindow& fw = WindowState(o.window);
  std::uint8_t* p = fw.record + o.offset;
  const int type = o.kind == OBJ_FIELD ? o.dataType : TYPE_TEXT;
  switch (type) {
    case TYPE_INT16:
      // Out of range input is stored as the nearest limit: "40000" becomes 32767. Commit reads the
      // field back, so the user sees what was kept.
      PutInt16LE(p, std::int16_t(RoundClamped(ParseNumber(text), INT16_MIN, INT16_MAX)));
      return;
    case TYPE_INT32:
      PutInt32LE(p, std::int32_t(RoundClamped(ParseNumber(text), INT32_MIN, INT32_MAX)));
      return;
    case TYPE_SINGLE: {
      // Limited to float's range before narrowing, since converting a larger double to float is
      // undefined.
      double v = ParseNumber(text);
      float f = float(std::clamp(v, -double(std::numeric_limits<float>::max()),
                                 double(std::numeric_limits<float>::max())));
      PutSingleLE(p, f);
      return;
    }
    case TYPE_DOUBLE:
      PutDoubleLE(p, ParseNumber(text));
      return;
    default:
      break;
  }
  Recase(text, type);
  // A form may give the value more bytes than its width; the padding stops
  // at the end of the record all the same.
  const int room = int(std::min(std::size_t(o.size), fw.recordSize - std::size_t(o.offset)));
  // Blanks fill the rest of the value so that no tail of a longer old text remains. The
  // subtraction above cannot wrap, as ValueFits has already placed the offset inside the record.
  for (int i = 0; i < room; ++i) p[i] = i < int(text.size()) ? std::uint8_t(text[i]) : ' ';
}

// ---- the edit line ----

std::vector<int> EditablePositions(const std::string& mask) {
  // Indexes the cursor may stand on. The mask "(999) 999" gives 1, 2, 3, 6, 7 and 8, skipping the
  // brackets and the blank.
  std::vector<int> pos;
  for (int i = 0; i < int(mask.size()); ++i)
    if (IsMaskChar(mask[i])) pos.push_back(i);
  return pos;
}

// Tells whether a typed character suits a mask position and hands back the form to store, recased
// for 'A' and 'a'. The stored character is set even on refusal, so use it when the result is true.
bool Accepts(char m, std::uint8_t c, char& stored) {
  stored = char(c);
  // A blank is accepted at every mask character, digits included, so that a position can be
  // emptied.
  if (c == ' ') return true;
  switch (m) {
    case 'A':
      stored = Upper(char(c));
      return IsLetter(c);
    case 'a':
      stored = Lower(char(c));
      return IsLetter(c);
    case '9':
      return IsDigit(c);
    case '#':
      return IsDigit(c) || c == '-' || c == '.';
    case 'N':
      return IsLetter(c) || IsDigit(c);
    case 'L':
      return std::strchr("TtFfYyNn", c) != nullptr;
    case 'X':
      return true;
    default:
      return false;
  }
}

// The edited object is kept as window and number and looked up afresh, so a deleted object yields
// null rather than a stale pointer.
FormObject* EditObject() {
  FormState& s = State();
  if (!s.editObject) return nullptr;
  return Find(s.editWindow, s.editObject);
}

// Makes the object the edited one and fills the edit line from the record. It overwrites whatever
// was typed before, so a caller that wants to keep that must call Commit first.
void LoadEdit(const FormObject& o) {
  FormState& s = State();
  s.editWindow = o.window;
  s.editObject = o.number;
  // The serial lets EnsureEntered notice that the handle now belongs to a newly opened window.
  s.editSerial = GetWindowInfo(o.window).serial;
  if (IsFieldLike(o)) {
    s.mask = MaskOf(o);
    s.edit = ReadText(o);
  } else {
    s.mask.clear();
    s.edit.clear();
  }
  s.undo = s.edit;
  auto pos = EditablePositions(s.mask);
  // Starts on the first position that can be typed in, past leading literals: index 1 for "(999)".
  s.cursor = pos.empty() ? 0 : pos.front();
}

// Commit stores the edit line just for objects with this flag, so an edit that does not set it is
// lost on leaving the field.
void SetChanged(FormObject& o) { o.changed = 1; }

// Places the cursor for the current object: fields at the edit position, in
// a block in overwrite mode and an underline in insert mode; buttons on their
// label; the other kinds hide it.
void PlaceObjectCursor(const FormObject& o) {
  FormState& s = State();
  if (o.kind == OBJ_FIELD) {
    PlaceCursor(o.row, o.col + s.cursor);
    ShowCursorShape(!screen::InsertToggle());
  } else if (o.kind == OBJ_BUTTON || o.kind == OBJ_BARBUTTON) {
    // Two columns on, past the opening mark and its blank. A framed button's label lies equally
    // far in, but one row lower because of the frame.
    PlaceCursor(o.row, o.col + 2);
    ShowCursorShape(false);
  } else if (o.kind == OBJ_FRAMEDBUTTON) {
    PlaceCursor(o.row + 1, o.col + 2);
    ShowCursorShape(false);
  } else if (o.kind == OBJ_KEYTHROUGH && o.cursorAt >= 0) {
    PlaceCursor(o.row, o.col + o.cursorAt);
    ShowCursorShape(!screen::InsertToggle());
  } else {
    HideCursor();
  }
}

// ---- shared helpers ----

FormObject* Find(int window, int number) {
  // Called for its effect: if the handle has been reopened, it clears the old window's objects
  // before the search can return one of them.
  WindowState(window);
  for (auto& o : State().table)
    if (o.number && o.window == window && o.number == number) return &o;
  return nullptr;
}

// The order by object number matters: ValueHolder takes the first member of a group, and
// EnsureEntered numbers buttons and picks the first tab stop in this order.
std::vector<FormObject*> ObjectsOf(int window) {
  WindowState(window);
  std::vector<FormObject*> out;
  for (auto& o : State().table)
    if (o.number && o.window == window) out.push_back(&o);
  std::sort(out.begin(), out.end(),
            [](const FormObject* a, const FormObject* b) { return a->number < b->number; });
  return out;
}

int ObjectCount(int window) { return int(ObjectsOf(window).size()); }

// A handle that was closed and defined again (with object tracking off, its
// objects outlive it) starts with no objects and no record: nothing may read
// through the old window's record.
FormWindow& WindowState(int window) {
  FormState& s = State();
  FormWindow& fw = s.windows[window];
  const detail::WindowRecord* w = detail::Win(window);
  // A handle that is not open gives -1, which leaves its form state untouched; the check below
  // applies to open windows.
  const int serial = (w && w->virtualRows > 0) ? w->serial : -1;
  if (serial >= 0 && fw.serial != serial) {
    // An unseen entry has no earlier window behind it, so its objects are kept and just the serial
    // is noted. Otherwise objects, edit line and zone ownership all go before the entry is reset.
    if (fw.serial != FormWindow::UNSEEN) {
      for (auto& o : s.table)
        if (o.number && o.window == window) o = FormObject{};
      if (s.editWindow == window) s.editObject = 0;
      if (s.zoneWindow == window) s.zoneWindow = 0;
      fw = FormWindow{};
    }
    fw.serial = serial;
  }
  return fw;
}

bool ValueFits(const FormObject& o) {
  FormWindow& fw = WindowState(o.window);
  // The sign is tested before the cast to an unsigned type, where a negative offset would look
  // enormous. A 2-byte value at offset 99 of a 100-byte record fails, since 99 + 2 is 101.
  if (!fw.record || o.offset < 0 || o.size < ValueSize(o)) return false;
  return std::size_t(o.offset) + std::size_t(ValueSize(o)) <= fw.recordSize;
}

// Group 0 means standing alone. The test relies on the numeric order of the kind constants, so
// renumbering them changes which kinds can form groups.
bool InGroup(const FormObject& o) {
  return o.group != 0 && o.kind >= OBJ_BUTTON && o.kind <= OBJ_FRAMEDBUTTON;
}
// Windows are not compared, so both objects must come from the same one; callers here take the
// candidates from ObjectsOf.
bool SameGroup(const FormObject& a, const FormObject& b) {
  return InGroup(a) && InGroup(b) && a.group == b.group;
}

// A group shares one value, kept at the offset of its lowest-numbered member; the offsets of the
// others are not used for it. An ungrouped object holds its own.
const FormObject& ValueHolder(const FormObject& o) {
  if (InGroup(o))
    for (FormObject* m : ObjectsOf(o.window))
      if (SameGroup(*m, o)) return *m;
  return o;
}

// The 16-bit value behind buttons, marks, scroll bars and list boxes. For button groups 0 means
// none, n marks the default or chosen member and -n the pressed one. Without room in the record it
// reads as 0.
int GroupValue(const FormObject& o) {
  const FormObject& h = ValueHolder(o);
  FormWindow& fw = WindowState(h.window);
  if (!fw.record || h.offset < 0 || std::size_t(h.offset) + 2 > fw.recordSize) return 0;
  return GetInt16LE(fw.record + h.offset);
}

void SetGroupValue(const FormObject& o, int value) {
  const FormObject& h = ValueHolder(o);
  FormWindow& fw = WindowState(h.window);
  if (!fw.record || h.offset < 0 || std::size_t(h.offset) + 2 > fw.recordSize) return;
  PutInt16LE(fw.record + h.offset, std::int16_t(value));
}

// The window record shows the object count and current object too
// (GetWindowInfo, GetEvent 12 and 13).
void SyncWindowRecord(int window) {
  // A closed window's record is left alone. The count is set first because the current object is
  // shown as 0 when there are no objects.
  if (detail::WindowRecord* w = detail::Win(window); w && w->virtualRows > 0) {
    w->objectCount = ObjectCount(window);
    w->currentObject = w->objectCount ? WindowState(window).currentObject : 0;
  }
}

// The flag makes the next EnsureEntered rebuild zones and button values and reload the edit line.
void MarkDirty(int window) {
  WindowState(window).dirty = true;
  SyncWindowRecord(window);
}

void DeleteObjectsOf(int window) {
  WindowState(window);
  FormState& s = State();
  for (auto& o : s.table)
    if (o.number && o.window == window) {
      // Zones are keyed by object number alone, and numbers repeat between windows, so they are
      // cleared just when the zone table belongs to this window.
      if (s.zoneWindow == window) detail::ClearZone(detail::Zones::Form, o.number);
      o = FormObject{};
    }
  if (s.editWindow == window) s.editObject = 0;
  WindowState(window).currentObject = 0;
  MarkDirty(window);
}

// The end of the furthest value, not of the last object: values at 0 of 20 bytes and at 30 of 2
// bytes give 32. Gaps are not reused, and an empty form starts at 0.
int NextFreeOffset(int window) {
  int next = 0;
  for (FormObject* o : ObjectsOf(window)) next = std::max(next, o->offset + o->size);
  return next;
}

// Converts window positions to screen cells for the mouse zones. In a framed window with top 5,
// row 2 lies at 5 + 1 + 2 - 1 = 7; scrolling down by two rows moves it to 5.
Rect ScreenRect(const FormObject& o) {
  WindowInfo w = GetWindowInfo(o.window);
  const int inset = (w.flags & WF_NOFRAME) ? 0 : 1;
  const int top = w.top + inset + o.row - 1 - (w.scrollRow - 1);
  const int left = w.left + inset + o.col - 1 - (w.scrollCol - 1);
  int rows = 1, cols = std::max(o.width, 1);
  if (o.kind == OBJ_FIELD) cols = std::max(int(MaskOf(o).size()), 1);
  // Some kinds reuse fields: a vertical bar keeps its length in width, and a list box keeps its
  // rows in width and its columns in decimals.
  if (o.kind == OBJ_VSCROLL) rows = std::max(o.width, 1), cols = 1;
  if (o.kind == OBJ_FRAMEDBUTTON) rows = 3;
  if (o.kind == OBJ_LISTBOX) rows = std::max(o.width, 1), cols = std::max(o.decimals, 1);
  return {top, left, top + rows - 1, left + cols - 1};
}

// The top and bottom frame rows take two of the box's rows.
int ListVisibleLines(const FormObject& o) { return std::max(o.width - 2, 1); }

static int ListCount(const FormObject& o) {
  // A list box names its list in the group field, limited to the five lists there are.
  int list = std::clamp(o.group, 1, 5);
  return int(State().lists[list].size());
}

// Selects a line of a list box (clamped to the list), scrolling it into view.
void ListSelect(FormObject& o, int line) {
  const int count = ListCount(o);
  line = count == 0 ? 0 : std::clamp(line, 1, count);
  SetGroupValue(o, line);
  const int visible = ListVisibleLines(o);
  int first = std::max(o.firstLine, 1);
  if (line >= 1 && line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  first = std::clamp(first, 1, std::max(count - visible + 1, 1));
  o.firstLine = first;
  DrawObject(o);
}

// ---- drawing ----

namespace {

// Where the object's hot letter stands in text, from `from` on; -1 when none.
int HotIndex(const FormObject& o, const std::string& text, int from) {
  if (o.hot == ' ' || o.hot == '\0') return -1;
  for (int i = from; i < int(text.size()); ++i)
    if (Upper(text[i]) == Upper(o.hot)) return i;
  return -1;
}

bool ShownPressed(const FormObject& o) {
  // The test for 0 keeps an empty group value from matching a button whose own value is still 0.
  // The second condition shows a button pressed without its value having been stored.
  const int v = GroupValue(o);
  return (v != 0 && v == -o.buttonValue) || State().pressedObject == o.number;
}

}  // namespace

void DrawFieldLike(const FormObject& o, const Look& l) {
  FormState& s = State();
  bool editing = s.editWindow == o.window && s.editObject == o.number;
  // What is being typed is not in the record until Commit, so the edited object is drawn from the
  // edit line.
  PrintAt(o.row, o.col, l.focused ? l.focus : l.normal, editing ? s.edit : ReadText(o));
}

// "< label >", or "▐ label ▌" for a bar button.
void DrawButton(const FormObject& o, const Look& l) {
  const bool bar = o.kind == OBJ_BARBUTTON;
  std::string text = (bar ? std::string("\xDE ") : std::string("< ")) + l.label +
                     (bar ? std::string(" \xDD") : std::string(" >"));
  const int v = GroupValue(o);
  if (ShownPressed(o)) {
    PrintAt(o.row, o.col, l.Pressed(), text);
  } else if (l.focused) {
    PrintAt(o.row, o.col, l.focus, text);
  } else {
    PrintAt(o.row, o.col, l.normal, text);
    // The group's default button has its two end marks in the focus colour.
    if (v != 0 && v == o.buttonValue) {
      PrintAt(o.row, o.col, l.focus, text.substr(0, 1));
      PrintAt(o.row, o.col + int(text.size()) - 1, l.focus, text.substr(text.size() - 1));
    }
    // The search starts at 2 to skip the opening mark and blank; DrawMark starts at 3, so a hot
    // letter X does not match the cross in "[X]".
    int h = HotIndex(o, text, 2);
    if (h >= 0) PrintAt(o.row, o.col + h, l.focus, text.substr(h, 1));
  }
}

// The label in a three-row box, double when it is the group's default.
void DrawFramedButton(const FormObject& o, const Look& l) {
  const int v = GroupValue(o);
  // Two frame columns and a blank on each side of the label: "OK" makes a box 6 wide.
  const int width = int(l.label.size()) + 4;
  const bool pressed = ShownPressed(o);
  const Attr use = pressed ? l.Pressed() : l.focused ? l.focus : l.normal;
  DrawBoxInWindow(o.row, o.col, 3, width, use, (v != 0 && v == o.buttonValue) ? 2 : 1);
  PrintAt(o.row + 1, o.col + 1, use, " " + l.label + " ");
  int h = HotIndex(o, l.label, 0);
  if (h >= 0 && !l.focused && !pressed)
    PrintAt(o.row + 1, o.col + 2 + h, l.focus, l.label.substr(h, 1));
}

// "[X]label" or "(•)label".
void DrawMark(const FormObject& o, const Look& l) {
  const int v = GroupValue(o);
  std::string text;
  if (o.kind == OBJ_CHECKBOX)
    text = std::string("[") + (v ? 'X' : ' ') + "]" + l.label;
  else
    text = std::string("(") + (v == o.buttonValue ? '\x07' : ' ') + ")" + l.label;
  PrintAt(o.row, o.col, l.focused ? l.focus : l.normal, text);
  int h = HotIndex(o, text, 3);
  if (h >= 0 && !l.focused) PrintAt(o.row, o.col + h, l.focus, text.substr(h, 1));
}

// Arrows at both ends and the thumb on its track.
void DrawScrollBar(const FormObject& o, const Look& l) {
  const bool vertical = o.kind == OBJ_VSCROLL;
  const int len = std::max(o.width, 3);
  // The value is the thumb's place on the track, counted from 0. A bar of length 10 takes 0 to 7,
  // drawn in cells 1 to 8 between the arrows.
  const int thumb = std::clamp(GroupValue(o), 0, len - 3);
  for (int i = 0; i < len; ++i) {
    char ch = '\xB0';
    if (i == 0)
      ch = vertical ? '\x18' : '\x1B';
    else if (i == len - 1)
      ch = vertical ? '\x19' : '\x1A';
    else if (i - 1 == thumb)
      ch = '\xB2';
    if (vertical)
      PrintAt(o.row + i, o.col, l.normal, std::string(1, ch));
    else
      PrintAt(o.row, o.col + i, l.normal, std::string(1, ch));
  }
}

// The lines shown in a box, the selected one in the focus colour, and a
// thumb on the right edge when not all lines fit.
void DrawListBox(const FormObject& o, const Look& l) {
  const int rows = std::max(o.width, 3), cols = std::max(o.decimals, 3);
  DrawBoxInWindow(o.row, o.col, rows, cols, l.normal, 1);
  const auto& list = State().lists[std::clamp(o.group, 1, 5)];
  const int selected = GroupValue(o);
  const int visible = rows - 2, first = std::max(o.firstLine, 1);
  for (int i = 0; i < visible; ++i) {
    const int line = first + i;
    std::string text = line <= int(list.size()) ? list[line - 1] : std::string();
    // Cuts a long line to the box and pads a short one, which also wipes what an earlier, longer
    // line left there.
    text.resize(cols - 2, ' ');
    PrintAt(o.row + 1 + i, o.col + 1, line == selected ? l.focus : l.normal, text);
  }
  const int count = int(list.size());
  if (count > visible && visible > 1) {
    const int at = std::max(selected, first) - 1;
    const int thumb = std::clamp(at * (visible - 1) / std::max(count - 1, 1), 0, visible - 1);
    PrintAt(o.row + 1 + thumb, o.col + cols - 1, l.normal, "\xB2");
  }
}

void DrawObject(const FormObject& o) {
  // PrintAt takes no window handle, so an object of another window would be drawn into the current
  // one.
  if (o.focus < 0 || o.window != CurrentWindow()) return;
  const KindOps& ops = OpsOf(o.kind);
  if (!ops.draw) return;
  const Look look{
      NormalAttr(o), FocusAttr(o), TrimRight(o.label, Blanks::SpacesNuls),
      WindowState(o.window).currentObject == o.number && !WindowState(o.window).focusHidden};
  ops.draw(o, look);
}

void DrawGroup(const FormObject& o) {
  if (!InGroup(o)) {
    DrawObject(o);
    return;
  }
  // The members share one value, so changing it can alter the look of several of them.
  for (FormObject* m : ObjectsOf(o.window))
    if (SameGroup(*m, o)) DrawObject(*m);
}

// Stores the edit line into the record when it changed.
void Commit() {
  FormState& s = State();
  FormObject* o = EditObject();
  // Key-through objects are left out: their text is shown from the record but not written back
  // from the edit line.
  if (!o || !IsFieldLike(*o) || o->kind == OBJ_KEYTHROUGH) return;
  if (!o->changed) return;
  WriteText(*o, s.edit);
  o->changed = 0;
  s.edit = ReadText(*o);  // numbers come back in their picture
  s.undo = s.edit;
}

void Focus(int window, int number) {
  FormObject* target = Find(window, number);
  if (!target) return;
  FormWindow& fw = WindowState(window);
  FormState& s = State();
  // Must come before LoadEdit, which replaces the edit line and the object it belongs to.
  if (s.editWindow == window) Commit();
  FormObject* old = Find(window, fw.currentObject);
  fw.currentObject = number;
  SyncWindowRecord(window);
  LoadEdit(*target);
  if (target->helpTopic) SetCurrentHelpTopic(target->helpTopic);
  // Drawn after LoadEdit, when the old object is no longer the edited one; it now shows its stored
  // value, without the focus colour.
  if (old && old != target) DrawObject(*old);
  DrawObject(*target);
  PlaceObjectCursor(*target);
}

// Presses a button, toggles a check box or chooses a radio button; the
// edited field is stored first, since the application acts on the record.
int Activate(FormObject& o) {
  Commit();
  const KindOps& ops = OpsOf(o.kind);
  // Kinds without an action of their own return 1.
  return ops.activate ? ops.activate(o) : 1;
}

int PushButton(FormObject& o) {
  // The negated number marks the button as pressed: the second of its group stores -2. It stays so
  // until the value is set again, for instance through SetFieldValueStep.
  SetGroupValue(o, -o.buttonValue);
  DrawGroup(o);
  detail::SetLastFormObject(o.number);
  return EV_BUTTON;
}

int ToggleCheckBox(FormObject& o) {
  SetGroupValue(o, GroupValue(o) ? 0 : 1);
  DrawObject(o);
  detail::SetLastFormObject(o.number);
  return EV_BUTTON;
}

int ChooseRadio(FormObject& o) {
  SetGroupValue(o, o.buttonValue);
  DrawGroup(o);
  detail::SetLastFormObject(o.number);
  return EV_BUTTON;
}

// Prepares the current window's form for input: after another window was
// current, or objects were added, the zones, tab stops and button values are
// rebuilt. Then the current object is shown with the focus and the cursor.
void EnsureEntered() {
  FormState& s = State();
  const int window = CurrentWindow();
  if (window <= 0 || ObjectCount(window) == 0) return;
  WindowInfo info = GetWindowInfo(window);
  FormWindow& fw = WindowState(window);
  auto objects = ObjectsOf(window);
  // Zones hold screen positions, so a moved window needs them rebuilt even if its form has not
  // changed.
  const bool moved = info.top != s.zoneTop || info.left != s.zoneLeft;
  if (fw.dirty || s.zoneWindow != window || s.zoneSerial != info.serial || moved) {
    // The field of the window left behind keeps what was typed.
    if (s.editWindow != window && s.editObject) Commit();
    detail::ClearZoneTable(detail::Zones::Form);
    std::map<int, int> counters;
    for (FormObject* o : objects) {
      if (InGroup(*o))
        o->buttonValue = ++counters[o->group];
      else
        o->buttonValue = 1;
      if (o->focus >= 0 && o->number <= MAX_OBJECT_NO - 1) {
        Rect r = ScreenRect(*o);
        detail::SetZone(detail::Zones::Form, o->number, r.top, r.left, r.bottom, r.right);
      }
    }
    s.zoneWindow = window;
    s.zoneSerial = info.serial;
    s.zoneTop = info.top;
    s.zoneLeft = info.left;
    // Taken before the dirty flag is cleared. A window that has merely moved is not fresh, so text
    // typed but not yet stored survives the rebuild.
    const bool fresh = fw.dirty || s.editWindow != window || s.editSerial != info.serial;
    fw.dirty = false;
    FormObject* cur = Find(window, fw.currentObject);
    if (!cur) {
      for (FormObject* o : objects)
        if (IsTabStop(*o)) {
          cur = o;
          break;
        }
      // With no tab stop the first object becomes current; the count test at the top guarantees
      // there is one.
      if (!cur) cur = objects.front();
      fw.currentObject = cur->number;
    }
    SyncWindowRecord(window);
    if (fresh || s.editObject != cur->number) LoadEdit(*cur);
  }
  FormObject* cur = Find(window, fw.currentObject);
  if (!cur) return;
  if (s.editWindow != window || s.editObject != cur->number) LoadEdit(*cur);
  DrawObject(*cur);
  PlaceObjectCursor(*cur);
}

}  // namespace form

using namespace form;

// ---- operations ----

void InitForms() { State() = FreshState(); }

void SetFormMask(int number, std::string_view mask) {
  // Numbers outside the mask range are ignored, and FormMask answers them with an empty string.
  if (number < FIRST_MASK || number > LAST_MASK) return;
  State().masks[number] = std::string(mask.substr(0, EDIT_MAX));
}

std::string FormMask(int number) {
  if (number < FIRST_MASK || number > LAST_MASK) return "";
  return State().masks[number];
}

void BindFormBuffer(int window, std::uint8_t* record, std::size_t size) {
  FormWindow& fw = WindowState(window);
  // The pointer itself is kept, not a copy of the bytes, so the caller's record must outlive the
  // binding or be unbound by passing null.
  fw.record = record;
  fw.recordSize = record ? size : 0;
  bool fits = true;
  for (FormObject* o : ObjectsOf(window))
    if (o->kind != OBJ_VSCROLL && o->kind != OBJ_HSCROLL && !ValueFits(*o)) fits = false;
  // Error 63 reports that a value does not fit, but the binding stands: such objects show blank
  // and are not written.
  SetToolkitError(fits ? 0 : 63);
  FormState& s = State();
  if (s.editWindow == window) s.editObject = 0;  // read afresh from the new record
  MarkDirty(window);
}

void SetFormList(int listNo, std::vector<std::string> lines) {
  // An unknown list number is ignored here, while FormList limits it to the range, so asking for
  // list 9 returns list 5.
  if (listNo < 1 || listNo > 5) return;
  State().lists[listNo] = std::move(lines);
}

const std::vector<std::string>& FormList(int listNo) {
  return State().lists[std::clamp(listNo, 1, 5)];
}

void RefreshForm() {
  const int window = CurrentWindow();
  if (window <= 0) return;
  FormState& s = State();
  FormWindow& fw = WindowState(window);
  // Here the record wins: clearing the flags and reloading the edit line discards text that was
  // typed but not committed.
  for (FormObject* o : ObjectsOf(window)) o->changed = 0;
  if (FormObject* cur = Find(window, fw.currentObject))
    LoadEdit(*cur);
  else if (s.editWindow == window)
    s.editObject = 0;
  for (FormObject* o : ObjectsOf(window)) DrawObject(*o);
}

void GoToField(int objectNo) {
  const int window = CurrentWindow();
  if (window <= 0 || !Find(window, objectNo)) return;
  // Comes first because Focus stores pending text just for its own window; EnsureEntered stores
  // what was typed in the window left behind.
  EnsureEntered();
  Focus(window, objectNo);
}

void SetFieldValueStep(int objectNo, int mode) {
  const int window = CurrentWindow();
  FormObject* o = Find(window, objectNo);
  if (!o || !InGroup(*o)) return;
  // EnsureEntered numbers the buttons, so it must run before their values are used below.
  EnsureEntered();
  // Mode 1 makes the button the default or chosen one, mode 2 shows it pressed, and any other mode
  // clears the whole group.
  SetGroupValue(*o, mode == 1 ? o->buttonValue : mode == 2 ? -o->buttonValue : 0);
  DrawGroup(*o);
}

void SetEnterEndsForm(bool on) {
  const int window = CurrentWindow();
  if (window > 0) WindowState(window).enterEnds = on;
}

void ShowFormFocus(bool shown) {
  const int window = CurrentWindow();
  if (window <= 0) return;
  FormWindow& fw = WindowState(window);
  if (fw.focusHidden == !shown) return;
  // Changes just the colour in which the current object is drawn; it remains the current object.
  fw.focusHidden = !shown;
  if (FormObject* o = Find(window, fw.currentObject)) DrawObject(*o);
}

int CurrentFormObject() {
  const int window = CurrentWindow();
  if (window <= 0 || ObjectCount(window) == 0) return 0;
  return WindowState(window).currentObject;
}

void SetFieldPassesMoves(int objectNo, bool on) {
  FormObject* o = Find(CurrentWindow(), objectNo);
  if (o && o->kind == OBJ_FIELD) o->passesMoves = on;
}

void SetKeyThroughCursor(int objectNo, int offset) {
  FormObject* o = Find(CurrentWindow(), objectNo);
  if (o && o->kind == OBJ_KEYTHROUGH)
    o->cursorAt = offset < 0 ? -1 : std::min(offset, o->width - 1);
}

// ---- the form seam: the event manager's calls ----

namespace detail {

bool WindowHasForm(int handle) { return ObjectCount(handle) > 0; }

void SetLastFormObject(int object) { State().lastEventObject = object; }
int LastFormObject() { return State().lastEventObject; }

void FormWindowClosed(int handle) {
  FormState& s = State();
  DeleteObjectsOf(handle);
  // Erased after DeleteObjectsOf, which looks the entry up through WindowState and would create it
  // again.
  s.windows.erase(handle);
  if (s.zoneWindow == handle) {
    ClearZoneTable(Zones::Form);
    s.zoneWindow = 0;
    // Forgetting the serial as well makes sure the next form entered sets up its zones anew.
    s.zoneSerial = -1;
  }
  if (s.editWindow == handle) s.editWindow = s.editObject = 0;
}

}  // namespace detail
}  // namespace tui
