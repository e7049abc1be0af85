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

// ---- each kind's own keys (0: the common keys decide) ----
namespace form {

int FieldKeys(FormObject& o, const FormKeyPress& k) {
  if (k.altHeld) return 0;  // Alt+letter is a hot letter, not typing
  if (int r = FieldKey(o, k.action)) return r;
  if (o.passesMoves && IsMoveAction(k.action)) return EV_KEY;
  FormState& s = State();
  switch (k.action) {
    case FormAction::Enter:
      Commit();
      if (WindowState(k.window).enterEnds) return EV_ENTER;
      MoveFocus(k.window, NextTabStop(k.window, o.number, 1));
      return EV_FOCUS;
    case FormAction::Left:
    case FormAction::Right: {
      auto pos = EditablePositions(s.mask);
      auto at = std::find(pos.begin(), pos.end(), s.cursor);
      if (k.action == FormAction::Left && !pos.empty() && s.cursor > pos.back()) {
        s.cursor = pos.back();
      } else if (at != pos.end()) {
        if (k.action == FormAction::Left && at != pos.begin()) s.cursor = *(at - 1);
        if (k.action == FormAction::Right && at + 1 != pos.end()) s.cursor = *(at + 1);
      }
      PlaceObjectCursor(o);
      return 1;
    }
    case FormAction::Home:
    case FormAction::End: {
      auto pos = EditablePositions(s.mask);
      if (!pos.empty()) {
        if (k.action == FormAction::Home) {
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
    case FormAction::Insert:  // flips the keyboard's Insert toggle
      screen::SetInsertToggle(!screen::InsertToggle());
      PlaceObjectCursor(o);
      return 1;
    case FormAction::Character:
    case FormAction::Space:
      return !k.ext && key::Typable(k.ch) ? TypeChar(o, k.ch) : 0;
    default:
      return 0;
  }
}

int KeyThroughKeys(FormObject&, const FormKeyPress& k) {
  switch (k.action) {
    case FormAction::Up:
    case FormAction::Down:
    case FormAction::Left:
    case FormAction::Right:
    case FormAction::Home:
    case FormAction::End:
    case FormAction::Space:
      return 1;  // the application's
    default:
      return 0;
  }
}

int ButtonKeys(FormObject& o, const FormKeyPress& k) {
  return k.action == FormAction::Enter ? Activate(o) : 0;
}

// The arrows choose the next radio button of the group.
int RadioKeys(FormObject& o, const FormKeyPress& k) {
  int dir = 0;
  if (k.action == FormAction::Up || k.action == FormAction::Left) dir = -1;
  if (k.action == FormAction::Down || k.action == FormAction::Right) dir = 1;
  if (dir == 0) return 0;
  std::vector<FormObject*> members;
  for (FormObject* m : ObjectsOf(k.window))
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
  Focus(k.window, chosen->number);
  detail::SetLastFormObject(chosen->number);
  return EV_BUTTON;
}

// Type-ahead, the wheel, the arrows, Home, End and the page keys move the
// selection.
int ListKeys(FormObject& o, const FormKeyPress& k) {
  if (!k.ext && !k.altHeld)
    if (int r = ListTypeAhead(o, k.ch)) return r;
  int line = 0;
  if (k.ext && (k.scanCode == scan::WHEEL_UP || k.scanCode == scan::WHEEL_DOWN))
    line = GroupValue(o) + (k.scanCode == scan::WHEEL_UP ? -1 : 1);  // a line per notch
  else if (k.action == FormAction::Up || k.action == FormAction::Down)
    line = GroupValue(o) + (k.action == FormAction::Up ? -1 : 1);
  else if (k.action == FormAction::Home || k.action == FormAction::End)
    line = k.action == FormAction::Home ? 1 : int(FormList(o.group).size());
  else if (k.action == FormAction::PageUp || k.action == FormAction::PageDown)
    line = std::max(GroupValue(o), 1) +
           (k.action == FormAction::PageUp ? -1 : 1) * ListVisibleLines(o);
  else
    return 0;
  ListSelect(o, line);
  detail::SetLastFormObject(o.number);
  return EV_LISTMOVE;
}

}  // namespace form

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

// ---- the keys every kind treats alike ----

// What the kind's own keys left: 0 when the key goes on to the hot letters.
int CommonKey(FormObject& o, const FormKeyPress& k) {
  const int window = k.window;
  switch (k.action) {
    case FormAction::Escape:
      return EV_ESC;
    case FormAction::NextObject:
    case FormAction::PreviousObject:
      Commit();
      MoveFocus(window, NextTabStop(window, o.number, k.action == FormAction::NextObject ? 1 : -1));
      return EV_FOCUS;
    case FormAction::Enter:
      return EV_ENTER;
    case FormAction::Help:
      return EV_F1;
    case FormAction::Up:
    case FormAction::Down: {
      Commit();
      const int dir = k.action == FormAction::Up ? -1 : 1;
      int to = Neighbour(window, o, dir, 0);
      if (!to) to = NextTabStop(window, o.number, dir);
      MoveFocus(window, to);
      return EV_FOCUS;
    }
    case FormAction::NeighbourLeft:
    case FormAction::NeighbourRight: {
      Commit();
      int to = Neighbour(window, o, 0, k.action == FormAction::NeighbourLeft ? -1 : 1);
      return to ? MoveFocus(window, to) : 1;
    }
    case FormAction::Left:
    case FormAction::Right:
    case FormAction::Home:
    case FormAction::End:
      return detail::ClassifyExtendedKey(k.scanCode);
    case FormAction::FirstObject:
    case FormAction::LastObject: {
      Commit();
      auto stops = TabStops(window);
      if (stops.empty()) return 1;
      return MoveFocus(
          window, (k.action == FormAction::FirstObject ? stops.front() : stops.back())->number);
    }
    case FormAction::PageUp:
    case FormAction::PageDown:
      // The application saves or changes the record on these: what was typed
      // into the field must be in it.
      Commit();
      return k.action == FormAction::PageUp ? EV_PGUP : EV_PGDN;
    case FormAction::Insert:  // flips the keyboard's Insert toggle
      screen::SetInsertToggle(!screen::InsertToggle());
      PlaceObjectCursor(o);
      return EV_INS;
    case FormAction::Space:
      return Activate(o);
    default:
      return 0;
  }
}

// Hot letters: Alt+letter anywhere, a plain letter on the kinds that take
// none as text. 0 when the key is no letter for them.
int HotLetterKey(const FormKeyPress& k, const KindOps& ops, char altLetter) {
  char letter = 0;
  if (k.altHeld)
    letter = altLetter;
  else if (!k.ext && ops.plainHotLetters && IsLetter(k.ch))
    letter = char(k.ch);
  if (!letter) return 0;
  for (FormObject* m : ObjectsOf(k.window)) {
    if (m->focus < 0 || m->hot == ' ' || Upper(m->hot) != Upper(letter)) continue;
    if (m->focus > 0) Focus(k.window, m->number);
    if (OpsOf(m->kind).hotLetterFocuses) return EV_FOCUS;
    return Activate(*m);
  }
  return 1;
}

int FieldEditorKey(const KeyInfo& key) {
  const int window = CurrentWindow();
  FormObject* cur = Find(window, WindowState(window).currentObject);
  if (!cur) return 1;
  FormObject& o = *cur;
  FormKeyPress k;
  k.window = window;
  k.ext = key.key.size() >= 2 && key.key[0] == '\0';
  k.ch = k.ext ? 0 : std::uint8_t(key.key[0]);
  k.scanCode = k.ext ? std::uint8_t(key.key[1]) : 0;
  k.altHeld = (key.shift & screen::SHIFT_ALT) != 0 && key.altLetter != 0;
  k.action = ActionOf(k.ext, k.ch, k.scanCode);
  const KindOps& ops = OpsOf(o.kind);
  if (ops.key)
    if (int r = ops.key(o, k)) return r;
  if (int r = CommonKey(o, k)) return r;
  if (int r = HotLetterKey(k, ops, key.altLetter)) return r;
  if (k.ext) return ops.passesKeys ? 1 : detail::ClassifyExtendedKey(k.scanCode);
  return 1;
}

}  // namespace

}  // namespace detail
}  // namespace tui
