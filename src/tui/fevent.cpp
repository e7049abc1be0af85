// The mouse on form objects: the event manager hit-tests the form-object
// zones of the current window and calls these with the object number and the
// offset of the pointer inside the object's rectangle.
#include <algorithm>

#include "form_internal.h"
#include "seams.h"

namespace tui {
using namespace form;

// ---- each kind's press and release ----
namespace form {

// Shown pressed until the release decides; the record changes only when the
// button is released on it.
int PressButton(FormObject& o, int, int) {
  Commit();
  DrawObject(o);
  return -1;
}

// The line pressed is selected; while the button is held the selection
// follows the pointer over the lines shown.
int PressListBox(FormObject& o, int dRow, int) {
  FormState& s = State();
  const int line = std::max(o.firstLine, 1) + dRow - 1;
  s.pressOnSelected = dRow >= 1 && dRow <= ListVisibleLines(o) && line == GroupValue(o);
  if (dRow >= 1 && dRow <= ListVisibleLines(o) && line <= int(FormList(o.group).size()))
    ListSelect(o, line);
  const Rect r = ScreenRect(o);
  while (detail::WaitButtonHeld()) {
    const int row = MouseQuery(1, 3) - r.top;
    if (row < 1 || row > ListVisibleLines(o)) continue;
    const int over = std::max(o.firstLine, 1) + row - 1;
    if (over != GroupValue(o) && over <= int(FormList(o.group).size())) {
      ListSelect(o, over);
      s.pressOnSelected = false;
    }
  }
  return -1;
}

// The cursor goes where the field was clicked (on an editable place).
int PressField(FormObject& o, int, int dCol) {
  FormState& s = State();
  std::string mask = MaskOf(o);
  int col = std::clamp(dCol, 0, std::max(int(mask.size()) - 1, 0));
  while (col > 0 && col < int(mask.size()) && !IsMaskChar(mask[col])) --col;
  // Left of every editable place (a mask that opens with a literal): the
  // first one.
  const auto pos = EditablePositions(mask);
  if (!pos.empty() && col < pos.front()) col = pos.front();
  if (s.editWindow == o.window && s.editObject == o.number) s.cursor = col;
  EnsureEntered();
  return -1;
}

int ReleaseActivates(FormObject& o, int, int) { return Activate(o); }

// An arrow steps, the track puts the thumb where it was clicked.
int ReleaseScrollBar(FormObject& o, int dRow, int dCol) {
  const bool vertical = o.kind == OBJ_VSCROLL;
  const int at = vertical ? dRow : dCol;
  const int len = std::max(o.width, 3);
  detail::SetLastFormObject(o.number);
  if (at <= 0) return vertical ? EV_VUP : EV_HLEFT;
  if (at >= len - 1) return vertical ? EV_VDOWN : EV_HRIGHT;
  SetGroupValue(o, at - 1);
  DrawObject(o);
  return vertical ? EV_VTRACK : EV_HTRACK;
}

// A second click on the selected line chooses it.
int ReleaseListBox(FormObject& o, int dRow, int) {
  const int line = std::max(o.firstLine, 1) + dRow - 1;
  if (dRow < 1 || dRow > ListVisibleLines(o) || line > int(FormList(o.group).size())) return -1;
  detail::SetLastFormObject(o.number);
  if (State().pressOnSelected && line == GroupValue(o)) return EV_LISTCHOOSE;
  ListSelect(o, line);
  return EV_LISTMOVE;
}

}  // namespace form

namespace detail {
namespace {

int PressObject(int object, int dRow, int dCol) {
  EnsureEntered();
  FormState& s = State();
  const int window = CurrentWindow();
  FormObject* o = Find(window, object);
  s.pressedObject = 0;
  if (!o || o->focus < 0) return 0;
  s.pressedObject = object;
  if (o->focus > 0 && WindowState(window).currentObject != object) {
    Commit();
    Focus(window, object);
  }
  const KindOps& ops = OpsOf(o->kind);
  return ops.press ? ops.press(*o, dRow, dCol) : -1;
}

int ReleaseObject(int object, int dRow, int dCol) {
  FormState& s = State();
  const int window = CurrentWindow();
  const int pressed = s.pressedObject;
  s.pressedObject = 0;
  FormObject* o = Find(window, object);
  FormObject* p = Find(window, pressed);
  // A button pressed and released elsewhere is not pressed after all.
  if (p && p != o) {
    DrawObject(*p);
    return -1;
  }
  if (!o || o->focus < 0 || pressed != object) return 0;
  const KindOps& ops = OpsOf(o->kind);
  return ops.release ? ops.release(*o, dRow, dCol) : -1;
}

}  // namespace

Response FormPress(int object, int dRow, int dCol) {
  return FormResponse(PressObject(object, dRow, dCol));
}

Response FormRelease(int object, int dRow, int dCol) {
  return FormResponse(ReleaseObject(object, dRow, dCol));
}

}  // namespace detail
}  // namespace tui
