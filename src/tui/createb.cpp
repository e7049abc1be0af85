// Form objects made one at a time by the application, in the current window.
#include <algorithm>

#include "form_internal.h"
#include "screen.h"

namespace tui {
namespace form {

namespace {
// Numbers in these messages stand with a blank on each side, as in every
// fatal message of the toolkit.
std::string Num(int n) { return " " + std::to_string(n) + " "; }
}  // namespace

// Copies the object into the first free slot of the table and returns that slot, not the argument.
// A slot is free when its number is 0, so an object needs a nonzero number. Numbers have to be
// unique only within one window.
FormObject& AddObject(const FormObject& o) {
  FormState& s = State();
  const int window = o.window;
  WindowState(window);  // forgets a former window of the same handle first
  if (GetWindowInfo(window).flags & WF_RESIZE)
    screen::Fatal("Cannot open button in re-sizable window");
  if (Find(window, o.number))
    screen::Fatal("Button" + Num(o.number) + " is already in use in Window" + Num(window));
  for (auto& slot : s.table)
    if (slot.number == 0) {
      slot = o;
      // Comes after the copy, so the count put into the window record includes the new object. The
      // dirty mark makes EnsureEntered rebuild zones and button values.
      MarkDirty(window);
      return slot;
    }
  screen::Fatal("Out of handles at button" + Num(o.number) + " in window" + Num(window));
}

}  // namespace form

using namespace form;

namespace {

// Fills what all kinds share. A blank hot letter means none. Size and offset are still to be set
// by Place, which needs the kind, group and width first.
FormObject Base(int objectNo, int kind, int row, int col, Attr attr, Attr focusAttr, char hot,
                int helpTopic) {
  FormObject o;
  o.number = objectNo;
  o.kind = kind;
  o.row = row;
  o.col = col;
  o.attr = attr;
  o.focusAttr = focusAttr;
  o.hot = hot ? hot : ' ';
  o.helpTopic = helpTopic;
  o.window = CurrentWindow();
  o.focus = 1;
  return o;
}

// The value's place: the group's shared word when the group already has one,
// else the next free bytes of the record.
void Place(FormObject& o) {
  o.size = ValueSize(o);
  const FormObject& holder = ValueHolder(o);
  // Comparing addresses tells whether another member holds the group's value, because ValueHolder
  // returns its argument when it finds none.
  o.offset = &holder != &o ? holder.offset : NextFreeOffset(o.window);
}

void AddCaptioned(int objectNo, int kind, int row, int col, Attr attr, Attr focusAttr,
                  std::string_view caption, char hot, int helpTopic, int group) {
  FormObject o = Base(objectNo, kind, row, col, attr, focusAttr, hot, helpTopic);
  o.label = std::string(caption.substr(0, 20));
  o.group = group;
  // The frame around the caption is "[X]" for check boxes and radio buttons and "< " with " >" for
  // the rest: "OK" is 5 wide as a check box and 6 as a button.
  o.width = int(o.label.size()) + ((kind == OBJ_CHECKBOX || kind == OBJ_RADIO) ? 3 : 4);
  // Must run before AddObject. With the object already in the table, the search for a holder and
  // for free bytes would find the object itself.
  Place(o);
  AddObject(o);
}

}  // namespace

void CreateField(int objectNo, int row, int col, int width, int decimals, Attr attr, Attr focusAttr,
                 char hotLetter, int helpTopic, int dataType) {
  FormObject o = Base(objectNo, OBJ_FIELD, row, col, attr, focusAttr, hotLetter, helpTopic);
  o.dataType = dataType;
  o.decimals = std::max(decimals, 0);
  o.width = std::clamp(width, 1, EDIT_MAX);
  // A mask that is set overrides the width asked for: a mask of 10 characters makes the field 10
  // wide.
  if (dataType >= FIRST_MASK && dataType <= LAST_MASK && !State().masks[dataType].empty())
    o.width = int(State().masks[dataType].size());
  Place(o);
  AddObject(o);
}

void CreateButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                  std::string_view caption, char hotLetter, int helpTopic, int group) {
  AddCaptioned(objectNo, OBJ_BUTTON, row, col, attr, focusAttr, caption, hotLetter, helpTopic,
               group);
}

void CreateFramedButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                        std::string_view caption, char hotLetter, int helpTopic, int group) {
  AddCaptioned(objectNo, OBJ_FRAMEDBUTTON, row, col, attr, focusAttr, caption, hotLetter, helpTopic,
               group);
}

void CreateBarButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                     std::string_view caption, char hotLetter, int helpTopic, int group) {
  AddCaptioned(objectNo, OBJ_BARBUTTON, row, col, attr, focusAttr, caption, hotLetter, helpTopic,
               group);
}

void CreateCheckBox(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                    std::string_view caption, char hotLetter, int helpTopic, int group) {
  AddCaptioned(objectNo, OBJ_CHECKBOX, row, col, attr, focusAttr, caption, hotLetter, helpTopic,
               group);
}

void CreateRadioButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                       std::string_view caption, char hotLetter, int helpTopic, int group) {
  AddCaptioned(objectNo, OBJ_RADIO, row, col, attr, focusAttr, caption, hotLetter, helpTopic,
               group);
}

void CreateKeyThrough(int objectNo, int row, int col, int width, Attr attr, Attr focusAttr,
                      char hotLetter, int helpTopic) {
  FormObject o = Base(objectNo, OBJ_KEYTHROUGH, row, col, attr, focusAttr, hotLetter, helpTopic);
  o.width = std::clamp(width, 1, EDIT_MAX);
  Place(o);
  AddObject(o);
}

void CreateScrollBar(int objectNo, int kind, int row, int col, int length, Attr attr,
                     Attr focusAttr, int helpTopic) {
  // Any kind other than OBJ_VSCROLL gives a horizontal bar.
  FormObject o = Base(objectNo, kind == OBJ_VSCROLL ? OBJ_VSCROLL : OBJ_HSCROLL, row, col, attr,
                      focusAttr, ' ', helpTopic);
  // Three cells are the least that hold both arrows and a thumb.
  o.width = std::max(length, 3);
  // Zero still leaves the bar drawn and gives it a mouse zone; a negative focus would take both
  // away.
  o.focus = 0;  // clicked, never tabbed to
  Place(o);
  AddObject(o);
}

void CreateListBox(int objectNo, int row, int col, int rows, int cols, Attr attr, Attr focusAttr,
                   std::string_view label, int listNo, int helpTopic) {
  // A list box reuses general fields: width holds its rows, decimals its columns and group the
  // number of its list. Both sizes include the border, hence the minimum of 3.
  FormObject o = Base(objectNo, OBJ_LISTBOX, row, col, attr, focusAttr, ' ', helpTopic);
  o.label = std::string(label.substr(0, 20));
  o.width = std::max(rows, 3);
  o.decimals = std::max(cols, 3);
  o.group = std::clamp(listNo, 1, 5);
  o.firstLine = 1;
  Place(o);
  AddObject(o);
}

}  // namespace tui
