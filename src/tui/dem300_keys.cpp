// The form manager's keyboard half: moving the focus, typing under a field's
// mask, and the field editor that the event manager offers every key to.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "form_internal.h"
#include "screen.h"
#include "seams.h"
#include "wm_internal.h"

namespace tui {

using namespace form;

namespace {

// The next tab stop after (dir > 0) or before (dir < 0) the current object, in
// object-number order, wrapping.
int NextTabStop(int window, int from, int dir) {
  std::vector<int> stops;
  for (FormObject* o : ObjectsOf(window))
    if (IsTabStop(*o)) stops.push_back(o->number);
  if (stops.empty()) return 0;
  if (dir > 0) {
    for (int n : stops)
      if (n > from) return n;
    return stops.front();
  }
  for (auto it = stops.rbegin(); it != stops.rend(); ++it)
    if (*it < from) return *it;
  return stops.back();
}

std::vector<FormObject*> TabStops(int window) {
  std::vector<FormObject*> out;
  for (FormObject* o : ObjectsOf(window))
    if (IsTabStop(*o)) out.push_back(o);
  return out;
}

// The nearest tab stop in the same column above / below, or on the same row
// to the left / right; 0 when there is none.
int Neighbour(int window, const FormObject& cur, int dRow, int dCol) {
  int best = 0, bestDist = 1 << 30;
  for (FormObject* o : TabStops(window)) {
    if (o->number == cur.number) continue;
    int dist;
    if (dRow != 0) {
      if (o->col != cur.col) continue;
      dist = (o->row - cur.row) * dRow;
    } else {
      if (o->row != cur.row) continue;
      dist = (o->col - cur.col) * dCol;
    }
    if (dist > 0 && dist < bestDist) bestDist = dist, best = o->number;
  }
  return best;
}

int MoveFocus(int window, int to) {
  if (to <= 0) return 1;
  Focus(window, to);
  return EV_FOCUS;
}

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

struct KeyAction {
  std::uint8_t code;
  FormAction action;
};
constexpr KeyAction CHARACTER_ACTIONS[] = {
    {key::BACKSPACE, FormAction::Backspace}, {key::Ctrl('U'), FormAction::Undo},
    {key::Ctrl('Y'), FormAction::Clear},     {key::ESC, FormAction::Escape},
    {key::TAB, FormAction::NextObject},      {key::ENTER, FormAction::Enter},
    {key::SPACE, FormAction::Space}};
constexpr KeyAction EXTENDED_ACTIONS[] = {{scan::DEL, FormAction::Delete},
                                          {scan::SHIFT_TAB, FormAction::PreviousObject},
                                          {scan::F1, FormAction::Help},
                                          {scan::UP, FormAction::Up},
                                          {scan::DOWN, FormAction::Down},
                                          {scan::CTRL_LEFT, FormAction::NeighbourLeft},
                                          {scan::CTRL_RIGHT, FormAction::NeighbourRight},
                                          {scan::LEFT, FormAction::Left},
                                          {scan::RIGHT, FormAction::Right},
                                          {scan::HOME, FormAction::Home},
                                          {scan::END, FormAction::End},
                                          {scan::CTRL_HOME, FormAction::FirstObject},
                                          {scan::CTRL_END, FormAction::LastObject},
                                          {scan::PGUP, FormAction::PageUp},
                                          {scan::PGDN, FormAction::PageDown},
                                          {scan::INS, FormAction::Insert}};

FormAction ActionOf(bool ext, std::uint8_t ch, std::uint8_t scanCode) {
  using Table = std::span<const KeyAction>;
  const Table table = ext ? Table(EXTENDED_ACTIONS) : Table(CHARACTER_ACTIONS);
  for (const KeyAction& a : table)
    if (a.code == (ext ? scanCode : ch)) return a.action;
  return ext ? FormAction::OtherExtended : FormAction::Character;
}

bool IsMoveAction(FormAction action) {
  return action == FormAction::Up || action == FormAction::Down || action == FormAction::Left ||
         action == FormAction::Right || action == FormAction::Home || action == FormAction::End;
}

// Typing a character into the edit line under its mask.
int TypeChar(FormObject& o, std::uint8_t ch) {
  FormState& s = State();
  auto pos = EditablePositions(s.mask);
  if (pos.empty()) return 1;
  auto it = std::find(pos.begin(), pos.end(), s.cursor);
  if (it == pos.end()) return 1;
  char stored;
  if (!Accepts(s.mask[s.cursor], ch, stored)) return 1;
  if (!o.changed && s.cursor == pos.front()) {
    std::string blank(s.mask.size(), ' ');
    ForceLiterals(blank, s.mask);
    s.edit = blank;
  }
  // A point typed before the mask's decimal point puts the whole part typed
  // so far in front of it, right-aligned, and moves on to the decimals.
  const int point = int(std::find(s.mask.begin(), s.mask.end(), '.') - s.mask.begin());
  if (ch == '.' && o.dataType >= TYPE_NUMTEXT && o.dataType <= TYPE_DOUBLE &&
      point < int(s.mask.size()) && s.cursor < point) {
    std::string whole;
    for (int p : pos)
      if (p < point && s.edit[p] != ' ') whole += s.edit[p];
    std::vector<int> before, after;
    for (int p : pos) (p < point ? before : after).push_back(p);
    for (int p : before) s.edit[p] = ' ';
    for (int p : after) s.edit[p] = ' ';
    whole = whole.substr(whole.size() > before.size() ? whole.size() - before.size() : 0);
    for (std::size_t i = 0; i < whole.size(); ++i)
      s.edit[before[before.size() - whole.size() + i]] = whole[i];
    if (!after.empty()) s.cursor = after.front();
    SetChanged(o);
    DrawObject(o);
    return 1;
  }
  // When the whole part fills the places before the mask's point the cursor
  // has already moved past it: the point typed now is the one already there.
  if (ch == '.' && o.dataType >= TYPE_NUMTEXT && o.dataType <= TYPE_DOUBLE &&
      point < int(s.mask.size()) && s.cursor > point)
    return 1;
  const std::size_t k = std::size_t(it - pos.begin());
  if (screen::InsertToggle()) {
    for (std::size_t j = pos.size() - 1; j > k; --j) s.edit[pos[j]] = s.edit[pos[j - 1]];
  }
  s.edit[s.cursor] = stored;
  if (o.dataType >= TYPE_PROPER && o.dataType <= TYPE_LOWER) Recase(s.edit, o.dataType);
  if (k + 1 < pos.size()) s.cursor = pos[k + 1];
  SetChanged(o);
  DrawObject(o);
  return 1;
}

// The editing keys of a field; 0 for any other action (the common keys follow).
int FieldKey(FormObject& o, FormAction action) {
  FormState& s = State();
  auto pos = EditablePositions(s.mask);
  auto at = std::find(pos.begin(), pos.end(), s.cursor);
  // End leaves the cursor after a full field's last place: index pos.size().
  const bool pastEnd = !pos.empty() && s.cursor > pos.back();
  const int k = pastEnd ? int(pos.size()) : at == pos.end() ? 0 : int(at - pos.begin());
  const bool custom = o.dataType >= FIRST_MASK;
  switch (action) {
    case FormAction::Backspace:
      if (pos.empty()) return 1;
      if (k > 0) {
        s.cursor = pos[k - 1];
        if (!custom) {
          for (std::size_t j = std::size_t(k - 1); j + 1 < pos.size(); ++j)
            s.edit[pos[j]] = s.edit[pos[j + 1]];
          s.edit[pos.back()] = ' ';
          SetChanged(o);
        }
      } else if (!custom) {
        int filled = 0;
        for (int p : pos) filled += s.edit[p] != ' ';
        if (filled == 1) {
          for (int p : pos) s.edit[p] = ' ';
          SetChanged(o);
        }
      }
      DrawObject(o);
      return 1;
    case FormAction::Delete:
      if (o.dataType > TYPE_MASK_LOGICAL || pos.empty() || pastEnd) return 1;
      for (std::size_t j = std::size_t(k); j + 1 < pos.size(); ++j)
        s.edit[pos[j]] = s.edit[pos[j + 1]];
      s.edit[pos.back()] = ' ';
      SetChanged(o);
      DrawObject(o);
      return 1;
    case FormAction::Undo:
      s.edit = s.undo;
      o.changed = 0;
      s.cursor = pos.empty() ? 0 : pos.front();
      DrawObject(o);
      return 1;
    case FormAction::Clear: {
      std::string blank(s.mask.size(), ' ');
      ForceLiterals(blank, s.mask);
      s.edit = blank;
      s.cursor = pos.empty() ? 0 : pos.front();
      SetChanged(o);
      DrawObject(o);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

namespace detail {

namespace {
int FieldEditorKey(const KeyInfo& key);
}

Response FormResponse(int result) {
  if (result < 0) return Handled();
  if (result == 0) return NotHandled();
  Event e;
  e.code = result;
  e.object = LastFormObject();
  return EventOf(std::move(e));
}

Response FormKey(const KeyInfo& key) {
  FormState& s = State();
  if (key.key.empty() && s.pressedObject) {
    // A press whose release did not reach the button: it is up again.
    FormObject* p = Find(CurrentWindow(), s.pressedObject);
    s.pressedObject = 0;
    if (p) DrawObject(*p);
  }
  EnsureEntered();
  const int window = CurrentWindow();
  if (key.key.empty() || window <= 0) return NotHandled();
  const int result = FieldEditorKey(key);
  if (FormObject* cur = Find(CurrentWindow(), WindowState(CurrentWindow()).currentObject))
    PlaceObjectCursor(*cur);
  return FormResponse(result);
}

namespace {
// Up and Down: the next radio button of the group, the next line of a list,
// or the object above or below.
int VerticalKey(int window, FormObject& o, int dir) {
  if (o.kind == OBJ_RADIO) {
    std::vector<FormObject*> members;
    for (FormObject* m : ObjectsOf(window))
      if (m->kind == OBJ_RADIO && m->group == o.group && m->focus >= 0) members.push_back(m);
    if (o.group == 0 || members.empty()) return 1;
    // The step goes from the chosen member, found by its button value (a
    // hidden member keeps its number in the group but is skipped here).
    const int v = GroupValue(o), n = int(members.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (members[i]->buttonValue == v) at = i;
    FormObject* chosen = members[at < 0 ? (dir > 0 ? 0 : n - 1) : (at + dir + n) % n];
    SetGroupValue(o, chosen->buttonValue);
    DrawGroup(o);
    Focus(window, chosen->number);
    detail::SetLastFormObject(chosen->number);
    return EV_BUTTON;
  }
  if (o.kind == OBJ_LISTBOX) {
    ListSelect(o, GroupValue(o) + dir);
    detail::SetLastFormObject(o.number);
    return EV_LISTMOVE;
  }
  if (o.kind == OBJ_KEYTHROUGH) return 1;
  Commit();
  int to = Neighbour(window, o, dir, 0);
  if (!to) to = NextTabStop(window, o.number, dir);
  MoveFocus(window, to);
  return EV_FOCUS;
}

// Left and Right: the cursor in a field, the radio button before or after.
int HorizontalKey(int window, FormObject& o, int dir, std::uint8_t scanCode) {
  if (o.kind == OBJ_FIELD) {
    auto pos = EditablePositions(State().mask);
    auto at = std::find(pos.begin(), pos.end(), State().cursor);
    if (dir < 0 && !pos.empty() && State().cursor > pos.back()) {
      State().cursor = pos.back();
    } else if (at != pos.end()) {
      if (dir < 0 && at != pos.begin()) State().cursor = *(at - 1);
      if (dir > 0 && at + 1 != pos.end()) State().cursor = *(at + 1);
    }
    PlaceObjectCursor(o);
    return 1;
  }
  if (o.kind == OBJ_RADIO) return VerticalKey(window, o, dir);
  return o.kind == OBJ_KEYTHROUGH ? 1 : detail::ClassifyExtendedKey(scanCode);
}

// Home and End: the start or the end of what a field holds, the first or
// last line of a list.
int HomeEndKey(FormObject& o, bool home, std::uint8_t scanCode) {
  if (o.kind == OBJ_FIELD) {
    FormState& s = State();
    auto pos = EditablePositions(s.mask);
    if (!pos.empty()) {
      if (home) {
        s.cursor = pos.front();
      } else {
        int after = 0;
        for (int i = 0; i < int(pos.size()); ++i)
          if (s.edit[pos[i]] != ' ') after = i + 1;
        // A full field puts it just past its last place.
        s.cursor = after < int(pos.size()) ? pos[after] : pos.back() + 1;
      }
    }
    PlaceObjectCursor(o);
    return 1;
  }
  if (o.kind == OBJ_LISTBOX) {
    ListSelect(o, home ? 1 : int(FormList(o.group).size()));
    detail::SetLastFormObject(o.number);
    return EV_LISTMOVE;
  }
  return o.kind == OBJ_KEYTHROUGH ? 1 : detail::ClassifyExtendedKey(scanCode);
}

int FieldEditorKey(const KeyInfo& key) {
  const int window = CurrentWindow();
  FormWindow& fw = WindowState(window);
  FormObject* cur = Find(window, fw.currentObject);
  if (!cur) return 1;
  FormObject& o = *cur;
  const bool ext = key.key.size() >= 2 && key.key[0] == '\0';
  const std::uint8_t ch = ext ? 0 : std::uint8_t(key.key[0]);
  const std::uint8_t scanCode = ext ? std::uint8_t(key.key[1]) : 0;
  const bool altHeld = (key.shift & screen::SHIFT_ALT) != 0 && key.altLetter != 0;
  const FormAction action = ActionOf(ext, ch, scanCode);
  if (o.kind == OBJ_LISTBOX && !ext && !altHeld)
    if (int r = ListTypeAhead(o, ch)) return r;
  // The wheel over a list moves its highlight a line per notch.
  if (o.kind == OBJ_LISTBOX && ext && (scanCode == scan::WHEEL_UP || scanCode == scan::WHEEL_DOWN))
    return VerticalKey(window, o, scanCode == scan::WHEEL_UP ? -1 : 1);

  if (o.kind == OBJ_FIELD && !altHeld) {
    if (int r = FieldKey(o, action)) return r;
    if (o.passesMoves && IsMoveAction(action)) return EV_KEY;
  }
  switch (action) {
    case FormAction::Escape:
      return EV_ESC;
    case FormAction::NextObject:
    case FormAction::PreviousObject:
      Commit();
      MoveFocus(window, NextTabStop(window, o.number, action == FormAction::NextObject ? 1 : -1));
      return EV_FOCUS;
    case FormAction::Enter:
      if (o.kind == OBJ_BUTTON || o.kind == OBJ_FRAMEDBUTTON || o.kind == OBJ_BARBUTTON)
        return Activate(o);
      if (o.kind == OBJ_FIELD) {
        Commit();
        if (fw.enterEnds) return EV_ENTER;
        MoveFocus(window, NextTabStop(window, o.number, 1));
        return EV_FOCUS;
      }
      return EV_ENTER;
    case FormAction::Help:
      return EV_F1;
    case FormAction::Up:
    case FormAction::Down:
      return VerticalKey(window, o, action == FormAction::Up ? -1 : 1);
    case FormAction::NeighbourLeft:
    case FormAction::NeighbourRight: {
      Commit();
      int to = Neighbour(window, o, 0, action == FormAction::NeighbourLeft ? -1 : 1);
      return to ? MoveFocus(window, to) : 1;
    }
    case FormAction::Left:
    case FormAction::Right:
      return HorizontalKey(window, o, action == FormAction::Left ? -1 : 1, scanCode);
    case FormAction::Home:
    case FormAction::End:
      return HomeEndKey(o, action == FormAction::Home, scanCode);
    case FormAction::FirstObject:
    case FormAction::LastObject: {
      Commit();
      auto stops = TabStops(window);
      if (stops.empty()) return 1;
      return MoveFocus(window,
                       (action == FormAction::FirstObject ? stops.front() : stops.back())->number);
    }
    case FormAction::PageUp:
    case FormAction::PageDown: {
      const bool up = action == FormAction::PageUp;
      if (o.kind == OBJ_LISTBOX) {
        const int page = ListVisibleLines(o);
        ListSelect(o, std::max(GroupValue(o), 1) + (up ? -page : page));
        detail::SetLastFormObject(o.number);
        return EV_LISTMOVE;
      }
      // The application saves or changes the record on these: what was typed
      // into the field must be in it.
      Commit();
      return up ? EV_PGUP : EV_PGDN;
    }
    case FormAction::Insert:  // flips the keyboard's Insert toggle
      screen::SetInsertToggle(!screen::InsertToggle());
      PlaceObjectCursor(o);
      return o.kind == OBJ_FIELD ? 1 : EV_INS;
    case FormAction::Space:
      if (o.kind == OBJ_FIELD) break;  // typed into the field
      if (o.kind == OBJ_KEYTHROUGH) return 1;
      return Activate(o);
    case FormAction::Character:
    case FormAction::OtherExtended:
    case FormAction::Backspace:
    case FormAction::Delete:
    case FormAction::Undo:
    case FormAction::Clear:
      break;
  }
  // Hot letters: Alt+letter anywhere, a plain letter on anything but a field.
  char letter = 0;
  if (altHeld)
    letter = key.altLetter;
  else if (!ext && o.kind != OBJ_FIELD && o.kind != OBJ_KEYTHROUGH && IsLetter(ch))
    letter = char(ch);
  if (letter) {
    for (FormObject* m : ObjectsOf(window)) {
      if (m->focus < 0 || m->hot == ' ' || Upper(m->hot) != Upper(letter)) continue;
      if (m->focus > 0) Focus(window, m->number);
      if (m->kind == OBJ_FIELD || m->kind == OBJ_LISTBOX || m->kind == OBJ_KEYTHROUGH)
        return EV_FOCUS;
      return Activate(*m);
    }
    return 1;
  }
  if (o.kind == OBJ_FIELD && !ext && key::Typable(ch)) return TypeChar(o, ch);
  if (ext) return o.kind == OBJ_KEYTHROUGH ? 1 : detail::ClassifyExtendedKey(scanCode);
  return 1;
}
}  // namespace

}  // namespace detail
}  // namespace tui
