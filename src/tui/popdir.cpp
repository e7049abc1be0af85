// The file picker: a directory listing in columns that the user moves through
// by keys or mouse, and a name field to type into.
//
// Names on disk are bytes (normally UTF-8); the screen is code page 437. Each
// entry keeps its real name for the answer and a display form for the list:
// characters without a code page 437 form, and bytes that are not UTF-8,
// show as "?". A typed name is taken as UTF-8 of what was typed.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "cp437.h"
#include "form_internal.h"
#include "seams.h"

namespace tui {
namespace {

struct Entry {
  std::string name;     // as on disk
  std::string display;  // code page 437
  long long size = 0;
  std::time_t mtime = 0;
  bool readOnly = false;
};

std::string Display(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto b = std::uint8_t(name[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + std::size_t(len) <= name.size();
    if (ok) {
      cp = len == 1 ? b : char32_t(b & (0x7F >> len));
      for (int k = 1; k < len && ok; ++k) {
        const auto c = std::uint8_t(name[i + std::size_t(k)]);
        ok = (c & 0xC0) == 0x80;
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    std::uint8_t ch = ok ? cp437::FromUnicode(cp) : 0;
    if (ok && cp >= 0x20 && cp < 0x7F) ch = std::uint8_t(cp);
    out += (ch >= 0x20 && ch != 0x7F && ch != 0xFF) ? char(ch) : '?';
    i += ok ? std::size_t(len) : 1;
  }
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// A typed or listed name: blanks and zero bytes off its end, blanks off its start.
std::string TrimName(std::string_view s) { return TrimLeft(TrimRightView(s, Blanks::SpacesNuls)); }

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string Join(const std::string& dir, const std::string& name) {
  if (!name.empty() && name[0] == '/') return FullPathName(name);
  return FullPathName(dir == "/" ? "/" + name : dir + "/" + name);
}

// Every match, sorted by name regardless of case (then byte order), cut to the
// first PICKER_MAX_ENTRIES.
std::vector<Entry> List(const std::string& dir, const std::string& pattern) {
  std::vector<Entry> out;
  for (std::string n = FindFirstFile(Join(dir, pattern)); !n.empty(); n = FindNextFile()) {
    Entry e;
    e.name = n;
    e.display = Display(n);
    struct stat st;
    if (stat(Join(dir, n).c_str(), &st) == 0) {
      e.size = st.st_size;
      e.mtime = st.st_mtime;
      e.readOnly = !(st.st_mode & S_IWUSR);
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    std::string ua = Upper(a.name), ub = Upper(b.name);
    return ua != ub ? ua < ub : a.name < b.name;
  });
  if (out.size() > std::size_t(PICKER_MAX_ENTRIES)) out.resize(PICKER_MAX_ENTRIES);
  return out;
}

// The line that describes an entry: its attribute byte as a character, the
// name (base name, blanks to the ninth place, then the extension), size, date
// and time on a 12-hour clock. 43 characters.
std::string InfoLine(const Entry& e) {
  const char attr = char(0x20 | (e.readOnly ? 0x01 : 0));
  std::string name = e.display;
  auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0 && dot <= 8 && name.size() - dot <= 4)
    name = name.substr(0, dot) + std::string(8 - dot, ' ') + name.substr(dot);
  name.resize(12, ' ');
  std::tm tm{};
  localtime_r(&e.mtime, &tm);
  int hour = tm.tm_hour % 12;
  if (hour == 0) hour = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%c %s %10lld  %02d/%02d/%02d  %2d:%02d%c", attr, name.c_str(),
                std::min(e.size, 9999999999LL), tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, hour,
                tm.tm_min, tm.tm_hour < 12 ? 'A' : 'P');
  return buf;
}

// ---- the picker's window: 21 rows by 60 columns ----
constexpr int PICKER_ROWS = 21, PICKER_COLS = 60;
// The list of names: columns of eight names from row 8, column 3 of the
// window, four columns shown, each name cut to 13 characters.
constexpr int ROWS_PER_COLUMN = 8, VISIBLE_COLUMNS = 4, COLUMN_WIDTH = 14;
constexpr int LIST_TOP = 8, LIST_LEFT = 3, LIST_BOTTOM = 15, LIST_RIGHT = 58;
constexpr int NAME_SHOWN = 13;
constexpr int INFO_ROW = 17;    // the highlighted entry's size, date and time
constexpr int RULE_ROW = 18;    // the line above the buttons
constexpr int BUTTON_ROW = 19;  // Ok, Cancel and Help
constexpr int INNER_WIDTH = 58;
constexpr int NAME_WIDTH = 40, TRACK = 54;

// The picker's form objects.
constexpr int NAME_FIELD = 1, PATH_FIELD = 2, SCROLL_BAR = 3;
constexpr int OK_BUTTON = 4, CANCEL_BUTTON = 5, HELP_BUTTON = 6;

// Its record: the name field, the path field, the scroll bar's thumb and the
// buttons' result word.
constexpr int NAME_AT = 0, PATH_AT = NAME_AT + NAME_WIDTH, THUMB_AT = PATH_AT + NAME_WIDTH;
constexpr int BUTTONS_AT = THUMB_AT + 2, RECORD_SIZE = BUTTONS_AT + 2;

// The moves of the highlight over the list of names.
enum class ListMove { None, Up, Down, Left, Right, First, Last };

ListMove MoveOfKey(std::uint8_t scanCode) {
  struct KeyMove {
    std::uint8_t scan;
    ListMove move;
  };
  static constexpr KeyMove KEY_MOVES[] = {
      {scan::UP, ListMove::Up},       {scan::DOWN, ListMove::Down},  {scan::LEFT, ListMove::Left},
      {scan::RIGHT, ListMove::Right}, {scan::HOME, ListMove::First}, {scan::END, ListMove::Last}};
  for (const KeyMove& k : KEY_MOVES)
    if (k.scan == scanCode) return k.move;
  return ListMove::None;
}

// What an event asks of the picker: looked up once, then handled by action.
enum class PickerAction {
  None,
  Choose,       // Enter, or Ok
  Cancel,       // Esc, or Cancel
  Help,         // F1, or Help
  NameFocused,  // the focus moved (to the File Name field: it takes the highlighted name)
  ListKey,      // a key typed on the list: a move, or a letter to jump to
  ScrollLeft,   // the scroll bar's arrows and track
  ScrollRight,
  ScrollTrack,
  ListPress,  // the left button on the list
  ListRelease,
};

PickerAction ActionOfEvent(int event) {
  struct EventAction {
    int event;
    PickerAction action;
  };
  static constexpr EventAction EVENT_ACTIONS[] = {{EV_ENTER, PickerAction::Choose},
                                                  {EV_ESC, PickerAction::Cancel},
                                                  {EV_F1, PickerAction::Help},
                                                  {EV_FOCUS, PickerAction::NameFocused},
                                                  {EV_KEY, PickerAction::ListKey},
                                                  {EV_HLEFT, PickerAction::ScrollLeft},
                                                  {EV_HRIGHT, PickerAction::ScrollRight},
                                                  {EV_HTRACK, PickerAction::ScrollTrack},
                                                  {EV_ZONE_A_PRESS, PickerAction::ListPress},
                                                  {EV_ZONE_A_RELEASE, PickerAction::ListRelease}};
  for (const EventAction& e : EVENT_ACTIONS)
    if (e.event == event) return e.action;
  return PickerAction::None;
}

// The buttons' result word (BUTTONS_AT): negative while one was pressed.
constexpr int OK_PRESSED = -1, CANCEL_PRESSED = -2, HELP_PRESSED = -3;

struct Picker {
  int window = 0;
  std::array<std::uint8_t, RECORD_SIZE> record{};
  std::string dir, pattern;
  std::vector<Entry> entries;
  int current = 0, firstColumn = 0;
  Attr textAttr = 0, focusAttr = 0, listAttr = 0;

  int Count() const { return int(entries.size()); }
  int Columns() const { return (Count() + ROWS_PER_COLUMN - 1) / ROWS_PER_COLUMN; }

  void SetText(int offset, const std::string& text) {
    for (int i = 0; i < NAME_WIDTH; ++i)
      record[std::size_t(offset + i)] = i < int(text.size()) ? std::uint8_t(text[i]) : ' ';
  }
  std::string Text(int offset) const {
    return std::string(record.begin() + offset, record.begin() + offset + NAME_WIDTH);
  }
  int Word(int offset) const { return GetInt16LE(&record[std::size_t(offset)]); }
  void SetWord(int offset, int v) { PutInt16LE(&record[std::size_t(offset)], std::int16_t(v)); }
  void Redraw(int object) {
    if (form::FormObject* o = form::Find(window, object)) form::DrawObject(*o);
  }

  void Draw() {
    for (int c = 0; c < VISIBLE_COLUMNS; ++c)
      for (int r = 0; r < ROWS_PER_COLUMN; ++r) {
        const int index = (firstColumn + c) * ROWS_PER_COLUMN + r;
        std::string text;
        if (index < Count()) {
          text = entries[index].display;
          if (text.size() > NAME_SHOWN) text = text.substr(0, NAME_SHOWN - 1) + "~";
        }
        text.resize(NAME_SHOWN, ' ');
        // The names stand in the window's colour; the highlighted one is a
        // bar in the list attribute, so empty places stay blank.
        PrintAt(LIST_TOP + r, LIST_LEFT + c * COLUMN_WIDTH, index == current ? listAttr : textAttr,
                text);
      }
    PrintAt(INFO_ROW, 1, textAttr, std::string(INNER_WIDTH, ' '));
    if (Count() > 0) PrintCentred(INFO_ROW, textAttr, InfoLine(entries[current]));
    SetWord(THUMB_AT, Count() > 1 ? current * (TRACK - 1) / (Count() - 1) : 0);
    Redraw(SCROLL_BAR);
  }

  void Select(int index) {
    if (Count() == 0) return;
    current = std::clamp(index, 0, Count() - 1);
    const int column = current / ROWS_PER_COLUMN;
    if (column < firstColumn) firstColumn = column;
    if (column >= firstColumn + VISIBLE_COLUMNS) firstColumn = column - VISIBLE_COLUMNS + 1;
    Draw();
  }

  // The highlighted name goes into the File Name field.
  void CopyName() {
    if (Count() == 0) return;
    SetText(NAME_AT, entries[current].display);
    RefreshForm();
  }

  void Rebuild() {
    entries = List(dir, pattern);
    current = firstColumn = 0;
    std::string shown = Display(dir);
    if (shown.size() > std::size_t(NAME_WIDTH)) shown = "..." + shown.substr(shown.size() - 37);
    SetText(PATH_AT, shown);
    SetText(NAME_AT, "");
    RefreshForm();
    Draw();
    CopyName();  // the name field has the focus: it shows the highlighted name
  }

  void Move(ListMove move) {
    const int row = current % ROWS_PER_COLUMN, column = current / ROWS_PER_COLUMN;
    const int inColumn = std::min(ROWS_PER_COLUMN, Count() - column * ROWS_PER_COLUMN);
    switch (move) {
      case ListMove::Up:  // wraps within the column
        Select(column * ROWS_PER_COLUMN + (row + inColumn - 1) % inColumn);
        break;
      case ListMove::Down:
        Select(column * ROWS_PER_COLUMN + (row + 1) % inColumn);
        break;
      case ListMove::Left:
        if (column > 0) Select(current - ROWS_PER_COLUMN);
        break;
      case ListMove::Right:
        if (column + 1 < Columns()) Select(std::min(current + ROWS_PER_COLUMN, Count() - 1));
        break;
      case ListMove::First:
        Select(0);
        break;
      case ListMove::Last:
        Select(Count() - 1);
        break;
      case ListMove::None:
        break;
    }
  }

  // A letter on the list moves to the next name that starts with it.
  void Jump(char letter) {
    const char want = Upper(std::string(1, letter))[0];
    for (int k = 1; k <= Count(); ++k) {
      const int i = (current + k) % Count();
      if (!entries[i].display.empty() && Upper(entries[i].display.substr(0, 1))[0] == want) {
        Select(i);
        return;
      }
    }
  }
};

}  // namespace

std::string FileNameText(std::string_view name) { return Display(std::string(name)); }

std::string FileNameFromText(std::string_view typed) { return cp437::ToUtf8(typed); }

namespace {

// The path the mask names without asking: a mask without wildcards is the
// answer itself. Otherwise the folder and the pattern to list.
bool ResolveMask(std::string_view startPath, std::string& mask, std::string& dir,
                 std::string& pattern) {
  std::string drive, name, ext;
  SplitPath(mask, drive, dir, name, ext);
  if (name.empty() && ext.empty()) {
    std::string d2, dir2;
    SplitPath(startPath, d2, dir2, name, ext);
  }
  dir = FullPathName(dir.empty() ? GetCurrentDir() : dir);
  pattern = name + ext;
  if (pattern.empty()) pattern = "*";
  if (HasWildcard(pattern)) return false;
  mask = Join(dir, pattern);
  return true;
}

// The window, its frames and texts, the form objects and the list's zone.
void BuildPicker(Picker& p, int row, int col, std::string_view title, int topic) {
  const Attr textAttr = p.textAttr, focusAttr = p.focusAttr;
  OpenWindow(row, col, PICKER_ROWS, PICKER_COLS, textAttr, 1, 1, 0);
  p.window = CurrentWindow();
  SetModal(true);
  SetWindowTitle(2, title);
  DrawBoxInWindow(1, 13, 3, 42, textAttr, 1);
  DrawBoxInWindow(LIST_TOP - 1, 1, ROWS_PER_COLUMN + 2, INNER_WIDTH, textAttr, 1);
  PrintAt(RULE_ROW, 1, textAttr, std::string(INNER_WIDTH, '\xC4'));
  PrintWithHotLetter(2, 2, textAttr, "File Name:", focusAttr, 'N');
  PrintWithHotLetter(5, 2, textAttr, "File Path:", focusAttr, 'F');
  BindFormBuffer(p.window, p.record);
  CreateField(NAME_FIELD, 2, 14, NAME_WIDTH, 0, textAttr, focusAttr, 'N', topic, TYPE_TEXT);
  // The arrows, Home and End move the list from the name field.
  SetFieldPassesMoves(NAME_FIELD, true);
  CreateKeyThrough(PATH_FIELD, 5, 14, NAME_WIDTH, textAttr, focusAttr, 'F', topic);
  CreateScrollBar(SCROLL_BAR, OBJ_HSCROLL, INFO_ROW - 1, 2, TRACK + 2, textAttr, focusAttr, topic);
  CreateButton(OK_BUTTON, BUTTON_ROW, 3, textAttr, focusAttr, "Ok", 'O', topic, 1);
  CreateButton(CANCEL_BUTTON, BUTTON_ROW, 23, textAttr, focusAttr, "Cancel", 'C', topic, 1);
  CreateButton(HELP_BUTTON, BUTTON_ROW, 49, textAttr, focusAttr, "Help", 'H', topic, 1);
  SetEnterEndsForm(true);
  WindowInfo info = GetWindowInfo(p.window);
  detail::SetZone(detail::Zones::UserA, 0, info.top + LIST_TOP, info.left + LIST_LEFT,
                  info.top + LIST_BOTTOM, info.left + LIST_RIGHT);
}

// What the picker's loop has come to.
struct PickerRun {
  bool chosen = false, done = false;
  int pressedOn = -1;  // the entry the left button went down on
  bool pressOnCurrent = false;
};

// Ok, Enter, or a second click: the name typed or highlighted. A name with
// wildcards lists its folder and pattern instead.
void Answer(Picker& p, PickerRun& run, std::string& mask) {
  std::string typed = TrimName(p.Text(NAME_AT));
  std::string real;
  bool listed = false;  // a file of the list, whatever characters its name holds
  if (typed.empty()) {
    // Enter on the list itself takes the highlighted entry.
    listed = CurrentFormObject() != NAME_FIELD && p.Count() > 0;
    if (listed) real = p.entries[p.current].name;
  } else if (p.Count() > 0 &&
             typed == TrimName(p.entries[p.current].display.substr(0, NAME_WIDTH))) {
    // The highlighted entry as the field shows it (a long name cut to the
    // field): its real name.
    real = p.entries[p.current].name;
    listed = true;
  } else {
    real = cp437::ToUtf8(typed);
  }
  if (real.empty()) {
    run.done = true;  // no answer
    return;
  }
  if (!listed && HasWildcard(real)) {
    std::string d, newDir, n, e;
    SplitPath(real, d, newDir, n, e);
    if (!newDir.empty()) p.dir = Join(p.dir, newDir);
    p.pattern = n + e;
    p.Rebuild();
    GoToField(NAME_FIELD);
    return;
  }
  mask = Join(p.dir, real);
  run.chosen = run.done = true;
}

// A key the form passed on: a move of the highlight (from the name field it
// takes the name along), or on the list a letter to jump to.
void ListKey(Picker& p) {
  const int object = CurrentFormObject();
  if ((object != NAME_FIELD && object != PATH_FIELD) || p.Count() == 0) return;
  std::string key = LastKey();
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (object == NAME_FIELD) {
    // Typing stays in the name field; the moves take the name along.
    const ListMove move = extended ? MoveOfKey(std::uint8_t(key[1])) : ListMove::None;
    if (move == ListMove::None) return;
    p.Move(move);
    p.CopyName();
  } else if (extended) {
    p.Move(MoveOfKey(std::uint8_t(key[1])));
  } else if (key.size() == 1 && std::uint8_t(key[0]) > ' ') {
    p.Jump(key[0]);
  }
}

// The left button on the list: a press highlights the entry, a release on
// the entry that was highlighted already chooses it.
void ListClick(Picker& p, PickerRun& run, std::string& mask, bool press) {
  detail::ZoneHit hit = detail::LastUserZone(detail::Zones::UserA, !press);
  if (hit.zone != 0) return;
  const int index = (p.firstColumn + hit.dCol / COLUMN_WIDTH) * ROWS_PER_COLUMN + hit.dRow;
  if (index >= p.Count() || hit.dCol % COLUMN_WIDTH >= NAME_SHOWN) {
    run.pressedOn = -1;
    return;
  }
  if (press) {
    run.pressedOn = index;
    run.pressOnCurrent = index == p.current;
    p.Select(index);
    p.CopyName();
  } else if (index == run.pressedOn && run.pressOnCurrent) {
    Answer(p, run, mask);
  }
}

// The action of one event: a pressed button's word counts first.
PickerAction NextAction(Picker& p) {
  const int e = GetEvent(0);
  const int button = p.Word(BUTTONS_AT);
  if (button >= 0) return ActionOfEvent(e);
  p.SetWord(BUTTONS_AT, 0);
  p.Redraw(OK_BUTTON);
  p.Redraw(CANCEL_BUTTON);
  p.Redraw(HELP_BUTTON);
  return button == OK_PRESSED       ? PickerAction::Choose
         : button == CANCEL_PRESSED ? PickerAction::Cancel
         : button == HELP_PRESSED   ? PickerAction::Help
                                    : PickerAction::None;
}

void RunPicker(Picker& p, std::string& mask, int topic, PickerRun& run) {
  while (!run.done) {
    switch (PickerAction action = NextAction(p)) {
      case PickerAction::Choose:
        Answer(p, run, mask);
        break;
      case PickerAction::Cancel:
        run.done = true;
        break;
      case PickerAction::Help:
        ShowDialogHelp(topic);
        break;
      case PickerAction::NameFocused:
        if (CurrentFormObject() == NAME_FIELD) p.CopyName();
        break;
      case PickerAction::ListKey:
        ListKey(p);
        break;
      case PickerAction::ScrollLeft:
        p.Move(ListMove::Left);
        break;
      case PickerAction::ScrollRight:
        p.Move(ListMove::Right);
        break;
      case PickerAction::ScrollTrack:
        if (p.Count() > 1) {
          const int target = p.Word(THUMB_AT) * (p.Count() - 1) / (TRACK - 1);
          p.Select(target / ROWS_PER_COLUMN * ROWS_PER_COLUMN + p.current % ROWS_PER_COLUMN);
        }
        break;
      case PickerAction::ListPress:
      case PickerAction::ListRelease:
        ListClick(p, run, mask, action == PickerAction::ListPress);
        break;
      case PickerAction::None:
        break;
    }
  }
}

}  // namespace

bool FilePicker(int row, int col, Attr textAttr, Attr focusAttr, Attr listAttr,
                std::string_view startPath, std::string& mask, std::string_view title) {
  std::string dir, pattern;
  if (ResolveMask(startPath, mask, dir, pattern)) return true;

  const int topic = CurrentHelpTopic();
  const bool wasModal = Modal();
  Picker p;
  p.textAttr = textAttr;
  p.focusAttr = focusAttr;
  p.listAttr = listAttr;
  p.dir = dir;
  p.pattern = pattern;
  BuildPicker(p, row, col, title, topic);
  // The name field has the focus, as a form starts on its first object: what
  // is typed is the name, and the first key typed replaces the name shown.
  p.Rebuild();
  GoToField(NAME_FIELD);
  PickerRun run;
  RunPicker(p, mask, topic, run);
  detail::ClearZone(detail::Zones::UserA, 0);
  CloseWindow(p.window);
  SetModal(wasModal);
  return run.chosen;
}

}  // namespace tui
