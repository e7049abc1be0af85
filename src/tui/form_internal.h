// The form manager's module state, shared by its modules: dem300 (values,
// drawing, focus), dem300_keys (the keys), createb (objects made in code),
// formfile and loadform (objects read from the resource file) and fevent (the
// mouse on objects); the file picker draws its objects through it too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tui.h"

namespace tui::form {

// One object, as the 55-byte unit of the form file holds it.
struct FormObject {
  std::string label;  // up to 20 characters, trailing blanks removed
  char hot = ' ';
  int row = 0, col = 0, width = 0, decimals = 0;
  int attr = 0, focusAttr = 0, helpTopic = 0, group = 0;
  int kind = 0, dataType = 0, firstLine = 0;
  int number = 0;  // 0 = slot free
  int window = 0;
  int focus = 1;  // > 0 tab stop, 0 shown but skipped, < 0 not shown
  int changed = 0;
  int offset = 0, size = 0;
  int buttonValue = 0;       // its number within its group, 1, 2, 3 in object order
  bool passesMoves = false;  // a field whose arrows, Home and End go to the application
  int cursorAt = -1;         // a key-through object's cursor place (-1: hidden)
};

constexpr int TABLE_SIZE = 32;
constexpr int MAX_OBJECT_NO = 127;
constexpr int EDIT_MAX = 132;
constexpr std::size_t FILE_OBJECT_BYTES = 55;

// What the form manager keeps per window.
struct FormWindow {
  std::uint8_t* record = nullptr;
  std::size_t recordSize = 0;
  int currentObject = 0;
  bool focusHidden = false;  // the keys are elsewhere: the current object drawn plain
  bool enterEnds = false;
  bool dirty = true;  // objects added or removed: renumber and re-register
  static constexpr int UNSEEN = -2;
  int serial = UNSEEN;  // serial of the window the state belongs to
};

struct FormState {
  std::array<FormObject, TABLE_SIZE> table{};
  std::map<int, FormWindow> windows;
  std::array<std::string, LAST_MASK + 1> masks{};
  std::array<std::vector<std::string>, 6> lists{};
  // The field being edited.
  int editWindow = 0, editObject = 0, editSerial = -1;
  std::string edit;  // the edit line, as wide as the field
  std::string undo;  // the value it had when it got the focus
  std::string mask;
  int cursor = 0;
  // The window the zones were registered for, and where it stood.
  int zoneWindow = 0, zoneSerial = -1, zoneTop = -1, zoneLeft = -1;
  // Mouse: the object pressed and, for a list box, whether its line was
  // already the selected one.
  int pressedObject = 0;
  bool pressOnSelected = false;
  // List-box type-ahead: what was typed, when, and into which list box.
  std::string typed;
  long typedAtMs = 0;
  int typedWindow = 0, typedObject = 0;
  // The object of the last list, button or scroll event.
  int lastEventObject = 0;
};
FormState& State();
FormState FreshState();

FormObject* Find(int window, int number);
std::vector<FormObject*> ObjectsOf(int window);  // in object-number order
int ObjectCount(int window);
FormWindow& WindowState(int window);

// The bytes an object's value takes, by kind, type and width.
int ValueSize(const FormObject& o);
// Whether its value lies inside the window's bound record.
bool ValueFits(const FormObject& o);
// The edit mask of an input field (also gives its width).
std::string MaskOf(const FormObject& o);
// The objects of kinds 2..8 in one non-zero group share one value, kept at
// the place of the group's first member (its holder; an object outside a
// group holds its own).
bool InGroup(const FormObject& o);
bool SameGroup(const FormObject& a, const FormObject& b);
const FormObject& ValueHolder(const FormObject& o);
// Reading and writing the 16-bit value that a button group, check box, list
// box or scroll bar keeps.
int GroupValue(const FormObject& o);
void SetGroupValue(const FormObject& o, int value);
bool IsValidType(int type);

void DeleteObjectsOf(int window);
void MarkDirty(int window);
void SyncWindowRecord(int window);
// Adds an object to the table for the current window (the fatal checks of
// object creation); returns it.
FormObject& AddObject(const FormObject& o);
// Next free record byte of the window's objects.
int NextFreeOffset(int window);

// Drawing and focus, for the mouse handler and the dialogs.
void DrawObject(const FormObject& o);
void DrawGroup(const FormObject& o);
void Focus(int window, int number);
int Activate(FormObject& o);
void Commit();
void EnsureEntered();
int ListVisibleLines(const FormObject& o);
void ListSelect(FormObject& o, int line);
// A character typed on a list box: selects the first line that starts with
// what was typed in quick succession. 0 when the key is not one for it.
int ListTypeAhead(FormObject& o, std::uint8_t ch);

// Reads the objects of a form resource (the object count, then 55-byte
// records). False when the bytes do not hold a usable form: too short for the
// count, an unknown kind or data type, a repeated or impossible object number,
// an impossible place or size.
bool ParseFormObjects(const std::uint8_t* data, std::size_t size, std::vector<FormObject>& out);
// The body of a form resource (after the skipped word) for those objects; the
// owner window and changed flag are written as 0.
std::vector<std::uint8_t> EncodeFormObjects(const std::vector<FormObject>& objects);

// The edit line of the field being typed in, shared by drawing and the keys.
bool IsMaskChar(char m);
bool IsLetter(std::uint8_t c);
char Upper(char c);
std::vector<int> EditablePositions(const std::string& mask);
bool Accepts(char maskChar, std::uint8_t c, char& stored);
void ForceLiterals(std::string& s, const std::string& mask);
void Recase(std::string& s, int type);
void SetChanged(FormObject& o);
void PlaceObjectCursor(const FormObject& o);
// Whether Tab and the arrows stop on the object.
bool IsTabStop(const FormObject& o);

// What a key asks of the form: looked up once, then handled by action.
enum class FormAction {
  Character,      // anything without an action of its own: typing, hot letters
  OtherExtended,  // an extended key without one
  Backspace,
  Delete,
  Undo,   // Ctrl-U: the field as it was when the focus came
  Clear,  // Ctrl-Y
  Escape,
  NextObject,      // Tab
  PreviousObject,  // Shift-Tab
  Enter,
  Help,
  Up,
  Down,
  NeighbourLeft,   // Ctrl-Left: the object to the left on the same row
  NeighbourRight,  // Ctrl-Right
  Left,
  Right,
  Home,
  End,
  FirstObject,  // Ctrl-Home
  LastObject,   // Ctrl-End
  PageUp,
  PageDown,
  Insert,
  Space,
};

// A key as the form's key handlers see it.
struct FormKeyPress {
  int window = 0;
  FormAction action = FormAction::Character;
  bool ext = false;  // an extended key (a zero byte and the scan code)
  std::uint8_t ch = 0, scanCode = 0;
  bool altHeld = false;  // Alt with a letter: a hot letter anywhere
};

// ---- what each kind of object does ----
// One row per kind of object (form_kinds.cpp): a new kind is one more row and
// its functions. Each operation may be missing: a kind without a key handler
// leaves every key to the keys all kinds share; without press or release a
// click only gives it the focus; without activate Space and its hot letter
// do nothing more.
// How an object is drawn: its two attributes, its label and whether it has
// the focus.
struct Look {
  Attr normal, focus;
  std::string label;
  bool focused;
  Attr Pressed() const { return Attr((normal >> 4) & 0x07); }
};
struct KindOps {
  void (*draw)(const FormObject& o, const Look& look);
  int (*key)(FormObject& o, const FormKeyPress& k);  // 0: the common keys decide
  int (*press)(FormObject& o, int dRow, int dCol);
  int (*release)(FormObject& o, int dRow, int dCol);
  int (*activate)(FormObject& o);  // Space, Enter on a button, a click, its hot letter
  bool plainHotLetters;            // a letter typed on it is a hot letter (it takes no text)
  bool hotLetterFocuses;           // its hot letter gives it the focus instead of activating it
  bool passesKeys;                 // the keys it leaves are ordinary keys for the application
};
const KindOps& OpsOf(int kind);

// The operations of the kinds (dem300: drawing and activating, dem300_keys:
// keys, fevent: the mouse).
void DrawFieldLike(const FormObject& o, const Look& look);
void DrawButton(const FormObject& o, const Look& look);
void DrawFramedButton(const FormObject& o, const Look& look);
void DrawMark(const FormObject& o, const Look& look);
void DrawScrollBar(const FormObject& o, const Look& look);
void DrawListBox(const FormObject& o, const Look& look);
int FieldKeys(FormObject& o, const FormKeyPress& k);
int KeyThroughKeys(FormObject& o, const FormKeyPress& k);
int ButtonKeys(FormObject& o, const FormKeyPress& k);
int RadioKeys(FormObject& o, const FormKeyPress& k);
int ListKeys(FormObject& o, const FormKeyPress& k);
int PressButton(FormObject& o, int dRow, int dCol);
int PressListBox(FormObject& o, int dRow, int dCol);
int PressField(FormObject& o, int dRow, int dCol);
int ReleaseActivates(FormObject& o, int dRow, int dCol);
int ReleaseScrollBar(FormObject& o, int dRow, int dCol);
int ReleaseListBox(FormObject& o, int dRow, int dCol);
int PushButton(FormObject& o);
int ToggleCheckBox(FormObject& o);
int ChooseRadio(FormObject& o);

// Screen rectangle of an object (for its mouse zone).
struct Rect {
  int top, left, bottom, right;
};
Rect ScreenRect(const FormObject& o);

}  // namespace tui::form
