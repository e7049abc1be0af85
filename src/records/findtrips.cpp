// The Find trips panel. A condition's field and test are key-through
// objects that only the panel changes (Space lists the fields, the arrows
// and letters step them), so a field is only ever shown with a test that
// fits it; the values are plain text fields, read when the search runs.
#include "records/findtrips.h"

#include <algorithm>
#include <cctype>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/fieldchooser.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::TripField;

constexpr int ROWS = 17, COLS = 78;
constexpr tui::Attr TEXT_ATTR = 0x13;   // cyan on blue
constexpr tui::Attr HEAD_ATTR = 0x1E;   // yellow on blue
constexpr tui::Attr NOTE_ATTR = 0x1B;   // light cyan on blue
constexpr tui::Attr FIELD_ATTR = 0x30;  // black on cyan, as the trip form's fields
constexpr tui::Attr FOCUS_ATTR = 0x2F;  // bright white on green
constexpr int FIRST_ROW = 3;
constexpr int FIELD_COL = 5, TEST_COL = 24, VALUE_COL = 36, TO_COL = 62;
constexpr int OBJECTS_PER_ROW = 4;
constexpr int FIND_BUTTON = int(FILTER_CONDITIONS) * OBJECTS_PER_ROW + 1;
constexpr int CLEAR_BUTTON = FIND_BUTTON + 1, CANCEL_BUTTON = FIND_BUTTON + 2,
              HELP_BUTTON = FIND_BUTTON + 3;

// Offsets of a row's parts in the panel record.
constexpr int FieldAt(int row) { return row * PANEL_ROW_BYTES; }
constexpr int TestAt(int row) { return FieldAt(row) + PANEL_FIELD_WIDTH; }
constexpr int ValueAt(int row) { return TestAt(row) + PANEL_TEST_WIDTH; }
constexpr int ToAt(int row) { return ValueAt(row) + PANEL_VALUE_WIDTH; }

std::string Get(const std::vector<std::uint8_t>& panel, int at, int width) {
  return tui::TrimRight(tui::GetText(panel.data() + at, std::size_t(width)));
}
void Put(std::vector<std::uint8_t>& panel, int at, int width, std::string_view text) {
  tui::PutText(panel.data() + at, std::size_t(width), text);
}

// The field a row names: 0..27, or -1 for none.
int RowField(const std::vector<std::uint8_t>& panel, int row) {
  std::string label = Get(panel, FieldAt(row), PANEL_FIELD_WIDTH);
  for (int f = 0; f < FILTER_FIELDS; ++f)
    if (label == FieldLabel(TripField(f))) return f;
  return -1;
}

FilterTest RowTest(const std::vector<std::uint8_t>& panel, int row, int field) {
  std::string name = Get(panel, TestAt(row), PANEL_TEST_WIDTH);
  for (FilterTest t : TestsForField(TripField(field)))
    if (name == TestName(t)) return t;
  return TestsForField(TripField(field)).front();
}

// A row's field set to `field` (-1: none), its test kept when it fits.
void SetRowField(std::vector<std::uint8_t>& panel, int row, int field) {
  if (field < 0) {
    Put(panel, FieldAt(row), PANEL_FIELD_WIDTH, NO_FIELD);
    Put(panel, TestAt(row), PANEL_TEST_WIDTH, "");
    return;
  }
  FilterTest test = RowTest(panel, row, field);
  Put(panel, FieldAt(row), PANEL_FIELD_WIDTH, FieldLabel(TripField(field)));
  Put(panel, TestAt(row), PANEL_TEST_WIDTH, TestName(test));
}

// The next field after `field` whose label starts with `letter` (either
// case), or `field` when there is none.
int FieldOfLetter(int field, char letter) {
  for (int step = 1; step <= FILTER_FIELDS; ++step) {
    int f = (std::max(field, -1) + step + FILTER_FIELDS) % FILTER_FIELDS;
    if (std::toupper(static_cast<unsigned char>(FieldLabel(TripField(f))[0])) ==
        std::toupper(static_cast<unsigned char>(letter)))
      return f;
  }
  return field;
}

// The keys on a row's field or test: true when the row changed.
bool StepRow(std::vector<std::uint8_t>& panel, int row, bool onTest, const std::string& key) {
  const bool ext = key.size() == 2 && key[0] == '\0';
  const std::uint8_t code = ext ? std::uint8_t(key[1]) : std::uint8_t(key.empty() ? 0 : key[0]);
  int dir = 0;
  if ((onTest && !ext && code == tui::key::SPACE) || (ext && code == tui::scan::RIGHT)) dir = 1;
  if (ext && code == tui::scan::LEFT) dir = -1;
  const int field = RowField(panel, row);
  if (onTest) {
    if (field < 0 || dir == 0) return false;
    std::vector<FilterTest> tests = TestsForField(TripField(field));
    auto at = std::find(tests.begin(), tests.end(), RowTest(panel, row, field)) - tests.begin();
    at = (at + dir + long(tests.size())) % long(tests.size());
    Put(panel, TestAt(row), PANEL_TEST_WIDTH, TestName(tests[std::size_t(at)]));
    return true;
  }
  int to = field;
  if (dir != 0) to = (field + 1 + dir + FILTER_FIELDS + 1) % (FILTER_FIELDS + 1) - 1;
  if ((ext && code == tui::scan::DEL) || (!ext && code == tui::key::BACKSPACE)) to = -1;
  if (!ext && std::isalpha(code)) to = FieldOfLetter(field, char(code));
  if (to == field) return false;
  SetRowField(panel, row, to);
  return true;
}

void DrawPanelText() {
  tui::PrintAt(1, 2, NOTE_ATTR, "Find the trips that meet all of these conditions:");
  tui::PrintAt(2, FIELD_COL, HEAD_ATTR, "Field");
  tui::PrintAt(2, TEST_COL, HEAD_ATTR, "Test");
  tui::PrintAt(2, VALUE_COL, HEAD_ATTR, "Text, or From");
  tui::PrintAt(2, TO_COL, HEAD_ATTR, "To");
  for (int row = 0; row < int(FILTER_CONDITIONS); ++row)
    tui::PrintAt(FIRST_ROW + row, 2, TEXT_ATTR, std::to_string(row + 1) + ".");
  tui::PrintAt(10, 2, TEXT_ATTR,
               "Space: the list of fields, or the next test.  \x1B \x1A step them.  A letter:");
  tui::PrintAt(11, 2, TEXT_ATTR,
               "the next field so named.  Text: case and blanks around it do not matter.");
  tui::PrintAt(12, 2, TEXT_ATTR,
               "Numbers, dates: From, To or both (mm-dd-yyyy).  Month: 6 or June.");
}

void CreatePanelObjects() {
  for (int row = 0; row < int(FILTER_CONDITIONS); ++row) {
    const int r = FIRST_ROW + row, first = row * OBJECTS_PER_ROW;
    tui::CreateKeyThrough(first + 1, r, FIELD_COL, PANEL_FIELD_WIDTH, FIELD_ATTR, FOCUS_ATTR, ' ',
                          FIND_TRIPS_HELP_TOPIC);
    tui::CreateKeyThrough(first + 2, r, TEST_COL, PANEL_TEST_WIDTH, FIELD_ATTR, FOCUS_ATTR, ' ',
                          FIND_TRIPS_HELP_TOPIC);
    tui::CreateField(first + 3, r, VALUE_COL, PANEL_VALUE_WIDTH, 0, FIELD_ATTR, FOCUS_ATTR, ' ',
                     FIND_TRIPS_HELP_TOPIC, tui::TYPE_TEXT);
    tui::CreateField(first + 4, r, TO_COL, PANEL_TO_WIDTH, 0, FIELD_ATTR, FOCUS_ATTR, ' ',
                     FIND_TRIPS_HELP_TOPIC, tui::TYPE_TEXT);
  }
  const int r = ROWS - 3;
  tui::CreateButton(FIND_BUTTON, r, 8, TEXT_ATTR, HEAD_ATTR, "Find", 'F', FIND_TRIPS_HELP_TOPIC, 1);
  tui::CreateButton(CLEAR_BUTTON, r, 25, TEXT_ATTR, HEAD_ATTR, "Clear", 'C', FIND_TRIPS_HELP_TOPIC,
                    1);
  tui::CreateButton(CANCEL_BUTTON, r, 43, TEXT_ATTR, HEAD_ATTR, "Leave", 'L', FIND_TRIPS_HELP_TOPIC,
                    1);
  tui::CreateButton(HELP_BUTTON, r, 61, TEXT_ATTR, HEAD_ATTR, "Help", 'H', FIND_TRIPS_HELP_TOPIC,
                    1);
}

enum class PanelAction { None, Leave, Help, Clear, Find, Step };

PanelAction ActionOf(int event, int object) {
  if (event == tui::EV_BUTTON) {
    switch (object) {
      case FIND_BUTTON:
        return PanelAction::Find;
      case CLEAR_BUTTON:
        return PanelAction::Clear;
      case CANCEL_BUTTON:
        return PanelAction::Leave;
      case HELP_BUTTON:
        return PanelAction::Help;
      default:
        return PanelAction::None;
    }
  }
  if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED)
    return PanelAction::Leave;
  if (event == tui::EV_F1) return PanelAction::Help;
  if (event == tui::EV_ENTER) return PanelAction::Find;
  // Keys on a row's field or test (the key-through objects).
  if (event == tui::EV_KEY && object >= 1 && object < FIND_BUTTON &&
      (object - 1) % OBJECTS_PER_ROW < 2)
    return PanelAction::Step;
  return PanelAction::None;
}

// A key on a row's field or test: Up and Down move to the row above or
// below, the others step the field or the test.
void StepObject(std::vector<std::uint8_t>& panel, int window, int object, const std::string& key) {
  const int row = (object - 1) / OBJECTS_PER_ROW;
  const bool ext = key.size() == 2 && key[0] == '\0';
  const bool onField = (object - 1) % OBJECTS_PER_ROW == 0;
  if (onField && key.size() == 1 && std::uint8_t(key[0]) == tui::key::SPACE) {
    int field = ChooseTripField(RowField(panel, row), FIND_TRIPS_HELP_TOPIC);
    tui::SelectWindow(window);
    if (field != FIELD_CHOICE_CANCELLED) SetRowField(panel, row, field);
    tui::RefreshForm();
    tui::GoToField(object);
  } else if (ext &&
             (std::uint8_t(key[1]) == tui::scan::UP || std::uint8_t(key[1]) == tui::scan::DOWN)) {
    int to = object + (std::uint8_t(key[1]) == tui::scan::UP ? -1 : 1) * OBJECTS_PER_ROW;
    if (to >= 1 && to < FIND_BUTTON) tui::GoToField(to);
  } else if (StepRow(panel, row, (object - 1) % OBJECTS_PER_ROW == 1, key)) {
    tui::RefreshForm();
    tui::GoToField(object);
  }
}

int OpenPanel(std::vector<std::uint8_t>& panel, int focus) {
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, ROWS, COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  DrawPanelText();
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, HEAD_ATTR, "Find trips");
  tui::BindFormBuffer(window, panel);
  CreatePanelObjects();
  tui::SetEnterEndsForm(true);
  tui::RefreshForm();
  tui::GoToField(focus);
  return window;
}

// The panel's conditions read and the log searched: "" when trips were
// found (in `found`), otherwise what to tell the user.
std::string Search(const std::vector<std::uint8_t>& panel, const std::string& log,
                   const std::string& shortName, FoundTrips& found) {
  std::vector<int> rows;
  std::string message;
  PreparedFilter filter;
  if (!PrepareFilter(PanelConditions(panel, rows), filter, message)) return message;
  found = FindTrips(log, filter);
  if (found.ReadError) return "Data File \"" + shortName + "\" could not be read to its end";
  if (found.Places.empty()) return "No trip in " + shortName + " meets these conditions";
  return "";
}

// Runs the panel until trips are found (true, with them in `found`; the
// search runs with the panel on screen, and a message over it says why
// nothing was found) or until it is left (false). `focus` is the object to start on,
// and the one the panel was left on afterwards.
bool RunPanel(std::vector<std::uint8_t>& panel, const std::string& log,
              const std::string& shortName, FoundTrips& found, int& focus) {
  const int window = OpenPanel(panel, focus);
  bool any = false;
  for (bool done = false; !done;) {
    const tui::Event e = tui::NextEvent();
    const int object = tui::CurrentFormObject();
    switch (ActionOf(e.code, object)) {
      case PanelAction::Leave:
        done = true;
        break;
      case PanelAction::Help:
        app::ShowHelpTopic(FIND_TRIPS_HELP_TOPIC);
        tui::SelectWindow(window);
        break;
      case PanelAction::Clear:
        panel = EmptyFindPanel();
        tui::BindFormBuffer(window, panel);
        tui::RefreshForm();
        tui::GoToField(1);
        break;
      case PanelAction::Find: {
        std::string message = Search(panel, log, shortName, found);
        any = done = message.empty();
        if (!any) {
          app::Beep();
          app::ShowMessage(message);
          tui::SelectWindow(window);
        }
        break;
      }
      case PanelAction::Step:
        StepObject(panel, window, object, e.key);
        break;
      case PanelAction::None:
        break;
    }
  }
  focus = std::clamp(tui::CurrentFormObject(), 1, FIND_BUTTON - 1);
  tui::CloseWindow(window);
  return any;
}

}  // namespace

std::vector<std::uint8_t> EmptyFindPanel() {
  std::vector<std::uint8_t> panel(std::size_t(PANEL_RECORD_SIZE), ' ');
  for (int row = 0; row < int(FILTER_CONDITIONS); ++row) SetRowField(panel, row, -1);
  panel[std::size_t(PANEL_RECORD_SIZE - 2)] = 0;
  panel[std::size_t(PANEL_RECORD_SIZE - 1)] = 0;
  return panel;
}

std::vector<FilterCondition> PanelConditions(const std::vector<std::uint8_t>& panel,
                                             std::vector<int>& rows) {
  std::vector<FilterCondition> conditions;
  rows.clear();
  for (int row = 0; row < int(FILTER_CONDITIONS); ++row) {
    int field = RowField(panel, row);
    if (field < 0) continue;
    FilterCondition c;
    c.Field = TripField(field);
    c.Test = RowTest(panel, row, field);
    c.Value = Get(panel, ValueAt(row), PANEL_VALUE_WIDTH);
    c.To = Get(panel, ToAt(row), PANEL_TO_WIDTH);
    conditions.push_back(c);
    rows.push_back(row);
  }
  return conditions;
}

void FindTripsCommand(app::AppState& state, const TripListTools& tools) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  if (state.FindPanel.size() != std::size_t(PANEL_RECORD_SIZE)) state.FindPanel = EmptyFindPanel();
  int focus = 1;
  FoundTrips found;
  while (RunPanel(state.FindPanel, state.CurrentFile, check.shortName, found, focus)) {
    TripList(state, found.Places, found.Total, tools);
    found = FoundTrips();  // the places of a big search are not kept while the panel is open
  }
}

}  // namespace records
