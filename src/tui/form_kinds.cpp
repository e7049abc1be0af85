// The kinds of form object and what each does: how it is drawn, its own keys,
// a press and a release of the mouse on it, what activates it.
#include <iterator>

#include "form_internal.h"

namespace tui::form {
namespace {

// Indexed by kind (OBJ_FIELD .. OBJ_BARBUTTON); row 0 stands for a kind
// that is not one of them and does nothing.
constexpr KindOps KINDS[] = {
    /* none */ {nullptr, nullptr, nullptr, nullptr, nullptr, true, false, false},
    /* OBJ_FIELD */
    {DrawFieldLike, FieldKeys, PressField, nullptr, nullptr, false, true, false},
    /* OBJ_BUTTON */
    {DrawButton, ButtonKeys, PressButton, ReleaseActivates, PushButton, true, false, false},
    /* OBJ_CHECKBOX */
    {DrawMark, nullptr, nullptr, ReleaseActivates, ToggleCheckBox, true, false, false},
    /* OBJ_RADIO */
    {DrawMark, RadioKeys, nullptr, ReleaseActivates, ChooseRadio, true, false, false},
    /* OBJ_KEYTHROUGH */
    {DrawFieldLike, KeyThroughKeys, nullptr, nullptr, nullptr, false, true, true},
    /* OBJ_VSCROLL */
    {DrawScrollBar, nullptr, nullptr, ReleaseScrollBar, nullptr, true, false, false},
    /* OBJ_HSCROLL */
    {DrawScrollBar, nullptr, nullptr, ReleaseScrollBar, nullptr, true, false, false},
    /* OBJ_FRAMEDBUTTON */
    {DrawFramedButton, ButtonKeys, PressButton, ReleaseActivates, PushButton, true, false, false},
    /* OBJ_LISTBOX */
    {DrawListBox, ListKeys, PressListBox, ReleaseListBox, nullptr, true, true, false},
    /* OBJ_BARBUTTON */
    {DrawButton, ButtonKeys, PressButton, ReleaseActivates, PushButton, true, false, false},
};
static_assert(std::size(KINDS) == OBJ_BARBUTTON + 1, "one row per kind");

}  // namespace

const KindOps& OpsOf(int kind) {
  return kind >= 1 && kind <= OBJ_BARBUTTON ? KINDS[kind] : KINDS[0];
}

}  // namespace tui::form
