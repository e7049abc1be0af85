// Toolkit operations, form group (included by tui.h): input fields, buttons,
// check boxes, radio buttons, scroll bars and list boxes bound to a record.
//
// A form is the set of objects of one window. Each object shows and edits a
// slice of the window's bound record (BindFormBuffer) in the record's binary
// layout: text blank padded, integers and reals little-endian. The event
// manager offers every key and every click on an object to the current
// window's form first; GetEvent then returns the form events below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui_keys.h"

namespace tui {

using Attr = std::uint8_t;

// Object kinds.
constexpr int OBJ_FIELD = 1;
constexpr int OBJ_BUTTON = 2;      // "< label >"
constexpr int OBJ_CHECKBOX = 3;    // "[X]label"
constexpr int OBJ_RADIO = 4;       // "(•)label"
constexpr int OBJ_KEYTHROUGH = 5;  // shows its text; keys go to the application
constexpr int OBJ_VSCROLL = 6;
constexpr int OBJ_HSCROLL = 7;
constexpr int OBJ_FRAMEDBUTTON = 8;  // label in a three-row box
constexpr int OBJ_LISTBOX = 9;
constexpr int OBJ_BARBUTTON = 10;  // "▐ label ▌"

// Data types of input fields and how they are stored in the record.
constexpr int TYPE_TEXT = 1;     // width bytes, blank padded
constexpr int TYPE_PROPER = 2;   // text in Proper Case
constexpr int TYPE_UPPER = 3;    // text in upper case
constexpr int TYPE_LOWER = 4;    // text in lower case
constexpr int TYPE_NUMTEXT = 5;  // a number kept as text of width bytes
constexpr int TYPE_INT16 = 6;    // 2 bytes
constexpr int TYPE_INT32 = 7;    // 4 bytes
constexpr int TYPE_SINGLE = 8;   // 4-byte IEEE single
constexpr int TYPE_DOUBLE = 9;   // 8-byte IEEE double
// 11..32: text under the custom mask of that number, as long as the mask.
constexpr int TYPE_MASK_LOGICAL = 11;  // "L"
constexpr int TYPE_MASK_DATE = 12;     // "99-99-9999"
constexpr int TYPE_MASK_TIME = 13;     // "99:99"
constexpr int TYPE_MASK_PHONE7 = 14;   // "999-9999"
constexpr int TYPE_MASK_SSN = 15;      // "999-99-9999"
constexpr int TYPE_MASK_CARD = 16;     // "9999-9999-9999-9999"
constexpr int TYPE_MASK_ZIP = 17;      // "99999-9999"
constexpr int FIRST_MASK = 11, LAST_MASK = 32;

// Form events (EV_BUTTON, EV_FOCUS, the scroll-bar and list-box events) are in tui_keys.h.

// Sizes the form tables and fills the built-in masks 11..17.
void InitForms();
// Sets custom mask 11..32 (the application sets 19 "999-999-9999" and
// 20 "99/99/99" before it loads a form). Mask characters: A letter (made upper
// case), a letter (made lower case), 9 digit, # digit or "-" or ".", N letter
// or digit, L one of TtFfYyNn, X anything; any other character is a literal
// that stands in the value and that the cursor skips.
void SetFormMask(int number, std::string_view mask);
std::string FormMask(int number);

// Replaces the window's objects with form resourceNo of the resource file
// (section 1). Returns the toolkit error code it also leaves: 0, 53 file not
// found, 63 resource absent or unusable (corrupt, or an object outside the
// bound record); on an error the window has no objects.
int LoadForm(std::string_view fileName, int resourceNo, int window);

// The record the window's objects edit. It must outlive the form (or be
// re-bound). Objects whose value lies outside it are shown blank and never
// written; BindFormBuffer then leaves error code 63.
void BindFormBuffer(int window, std::uint8_t* record, std::size_t size);
template <class Container>
void BindFormBuffer(int window, Container& record) {
  BindFormBuffer(window, reinterpret_cast<std::uint8_t*>(record.data()), record.size());
}

// Creating objects in the current window, one at a time. Each value takes the
// next free bytes of the record: width bytes for text, 2 / 4 / 4 / 8 for types
// 6 / 7 / 8 / 9, the mask's length for custom masks; the objects of a button
// group share one 16-bit value. An object number already used, a full object
// table or a resizable window is fatal.
void CreateField(int objectNo, int row, int col, int width, int decimals, Attr attr, Attr focusAttr,
                 char hotLetter, int helpTopic, int dataType);
void CreateButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                  std::string_view caption, char hotLetter, int helpTopic, int group);
void CreateFramedButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                        std::string_view caption, char hotLetter, int helpTopic, int group);
void CreateBarButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                     std::string_view caption, char hotLetter, int helpTopic, int group);
// A check box has its own 16-bit value (0 / 1) unless it is in a group.
void CreateCheckBox(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                    std::string_view caption, char hotLetter, int helpTopic, int group);
// The group's value is the number (1, 2, 3 in object order) of the chosen one.
void CreateRadioButton(int objectNo, int row, int col, Attr attr, Attr focusAttr,
                       std::string_view caption, char hotLetter, int helpTopic, int group);
// A text of width bytes shown like a field; every key on it reaches the
// application as event 1.
void CreateKeyThrough(int objectNo, int row, int col, int width, Attr attr, Attr focusAttr,
                      char hotLetter, int helpTopic);
// kind OBJ_VSCROLL or OBJ_HSCROLL, length in cells with the arrows. Its 16-bit
// value is the thumb's place on the track (0 = first track cell).
void CreateScrollBar(int objectNo, int kind, int row, int col, int length, Attr attr,
                     Attr focusAttr, int helpTopic);
// A framed box of rows x cols showing rows - 2 lines of list listNo (1..5).
// Its 16-bit value is the selected line (1-based, 0 = none).
void CreateListBox(int objectNo, int row, int col, int rows, int cols, Attr attr, Attr focusAttr,
                   std::string_view label, int listNo, int helpTopic);

// The lines of list 1..5 that list boxes show (code page 437).
void SetFormList(int listNo, std::vector<std::string> lines);
const std::vector<std::string>& FormList(int listNo);

// Re-reads every object's value from the record and redraws the current
// window's objects (after the application changed the record).
void RefreshForm();
// Stores the edited field if it changed, moves the focus to objectNo and
// redraws both.
void GoToField(int objectNo);
// Sets the value of the object's button group: mode 1 to +(its number in the
// group), 2 to -(it), anything else 0; redraws the group. Objects outside a
// group are left alone.
void SetFieldValueStep(int objectNo, int mode);
// On: Enter in an input field ends the form with event 15. Off: Enter moves to
// the next field. For the current window's form.
void SetEnterEndsForm(bool on);
// Off: the current window's focused object is drawn like the others, while
// something else (an editor drawn over the form) has the keys; on: as before.
void ShowFormFocus(bool shown);
// The object that has the focus in the current window (0 = none).
int CurrentFormObject();
// On: the input field's Up, Down, Left, Right, Home and End neither move its
// cursor nor the focus; they reach the application as event 1 (the file
// picker's name field moves the list's highlight with them). For the current
// window's form.
void SetFieldPassesMoves(int objectNo, bool on);
// A key-through object whose text the application edits itself (the password
// entry) shows the cursor `offset` places into it while it has the focus, as
// an input field does at its edit position; -1 (as made) hides it.
void SetKeyThroughCursor(int objectNo, int offset);

}  // namespace tui
