#include "astro/location.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/dialogs.h"
#include "app/readfile.h"
#include "astro/ownspot.h"
#include "astro/placezone.h"
#include "tui/tui.h"

namespace astro {
namespace {

constexpr tui::Attr TEXT_ATTR = 0x13;     // cyan on blue
constexpr tui::Attr HEADING_ATTR = 0x1E;  // yellow on blue
constexpr tui::Attr LIST_FOCUS_ATTR = 0x3F;
constexpr tui::Attr BUTTON_ATTR = 0x17, BUTTON_FOCUS_ATTR = 0x1E;
// The progress window and its bar, as the document viewer has them.
constexpr int PROGRESS_ROWS = 8, PROGRESS_COLS = 60;
constexpr int PROGRESS_FRAME_ROW = 4, BAR_ROW = 5, BAR_COL = 14;
constexpr int BAR_HALF_CELLS = 62;
constexpr int LIST_ROWS = 22, LIST_COLS = 70;
constexpr int LIST_NO = 1;
// The form record: the selected line, then the buttons' word (Ok -1,
// Cancel -2, Help -3, Own spot -4 when pressed).
constexpr int OBJ_LIST = 1, OBJ_OK = 2, OBJ_CANCEL = 3, OBJ_HELP = 4, OBJ_OWN = 5;
constexpr int BUTTON_GROUP = 1;
constexpr int CHOSE_OK = -1, CHOSE_CANCEL = -2, CHOSE_HELP = -3, CHOSE_OWN = -4, WAITING = 2;
constexpr const char* HEADING = " City             State        Latitude       Longitude";

// A location as it is kept: its 56 characters at most, blanks and zero bytes off the end.
std::string Trimmed(std::string_view s) {
  return tui::TrimRight(s.substr(0, std::min(s.size(), std::size_t(LOCATION_TEXT_WIDTH))),
                        tui::Blanks::SpacesNuls);
}

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> ParseLocationList(std::string_view bytes) {
  // The count comes from the size alone: 120 bytes give 2 places, whatever the line ends say. If
  // the bytes run out early, the remaining turns add empty texts.
  const std::size_t n = bytes.size() / LOCATION_LINE_BYTES;
  std::vector<std::string> places;
  places.reserve(n);
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (at < bytes.size() && bytes[at] == ' ') ++at;
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    places.emplace_back(bytes.substr(at, end - at));
    at = end;
    // Both skips are optional, so CR LF, a lone CR or a lone LF each end one line.
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return places;
}

// The list is some 5,000 lines of 58 bytes; a file far larger than any
// list is refused before it is read into memory.
constexpr std::size_t MAX_LOCATION_BYTES = 16u << 20;

int LoadingBarHalfCells(std::size_t placesRead, std::size_t fileLength) {
  // In 64 bits: past 565 places 58 x i no longer fits 16 bits. A file
  // shorter than 62 bytes has a step of 1.
  const std::int64_t step = std::max<std::int64_t>(std::int64_t(fileLength) / BAR_HALF_CELLS, 1);
  // For 5800 bytes the step is 93, and 50 places give 2900 / 93 = 31, half the bar. The step is
  // rounded down, so the quotient can pass the end: 580 bytes give a step of 9, and 10 places give
  // 64, held to 62.
  return int(std::min<std::int64_t>(
      std::int64_t(LOCATION_LINE_BYTES) * std::int64_t(placesRead) / step, BAR_HALF_CELLS));
}

bool LoadLocationList(const std::string& path, std::vector<std::string>& places) {
  places.clear();
  std::string bytes;
  if (tui::FileStatus s = tui::ReadWhole(path, MAX_LOCATION_BYTES, bytes); !s) {
    app::Complain(app::ResourceOpenMessage(ShortName(path), path, s.Why()));
    return false;
  }
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, PROGRESS_ROWS, PROGRESS_COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  app::DrawProgressFrame(PROGRESS_FRAME_ROW);
  tui::DisplayWindow(window, 0, 0, PROGRESS_ROWS, PROGRESS_COLS);
  places = ParseLocationList(bytes);
  int shown = -1;
  for (std::size_t i = 1; i <= places.size(); ++i) {
    const int bar = LoadingBarHalfCells(i, bytes.size());
    if (bar != shown) tui::PrintAt(BAR_ROW, BAR_COL, HEADING_ATTR, app::ProgressBarText(bar));
    shown = bar;
  }
  tui::CloseWindow(window);
  if (places.empty()) {
    app::Beep();
    app::ShowMessage("The location file " + path + " holds no places.");
    return false;
  }
  return true;
}

void SetCurrentLocation(app::AppState& state, const std::string& location) {
  // Both texts are copied before the state changes, so location may itself be a string held in the
  // state.
  const std::string now = Trimmed(location);
  const std::string before = Trimmed(state.CurrentLocation);
  state.CurrentLocation = now;
  if (before == now) return;
  // The recent locations are the other places chosen: the new one leaves
  // them, the old one goes to their front.
  std::vector<std::string> recent;
  if (!before.empty()) recent.push_back(before);
  // With A current and B, C, D recent, choosing C gives A, B, D. Skipping empty and repeated
  // entries closes the gaps.
  for (const std::string& r : state.RecentLocations) {
    std::string t = Trimmed(r);
    if (!t.empty() && t != now && std::find(recent.begin(), recent.end(), t) == recent.end())
      recent.push_back(t);
  }
  // Slots beyond the new list are emptied, and places beyond the last slot drop off.
  for (std::size_t i = 0; i < state.RecentLocations.size(); ++i)
    state.RecentLocations[i] = i < recent.size() ? recent[i] : std::string();
}

namespace {

// The list window and its form: the list box, Ok, Cancel, Help and Own spot.
int OpenLocationWindow(std::array<std::uint8_t, 4>& record) {
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, LIST_ROWS, LIST_COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  tui::DisplayWindow(window, 0, 0, LIST_ROWS, LIST_COLS);
  tui::PrintAt(1, 6, HEADING_ATTR, HEADING);
  tui::PrintAtDefault(LIST_ROWS - 3, 1, std::string(LIST_COLS - 2, '\xC4'));
  tui::BindFormBuffer(window, record);
  tui::CreateListBox(OBJ_LIST, 2, 5, 17, 60, TEXT_ATTR, LIST_FOCUS_ATTR, "1", LIST_NO,
                     LOCATION_HELP_TOPIC);
  const int buttonRow = LIST_ROWS - 2;
  tui::CreateButton(OBJ_OK, buttonRow, 6, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Ok", 'O',
                    LOCATION_HELP_TOPIC, BUTTON_GROUP);
  tui::CreateButton(OBJ_CANCEL, buttonRow, 30, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Cancel", 'C',
                    LOCATION_HELP_TOPIC, BUTTON_GROUP);
  tui::CreateButton(OBJ_HELP, buttonRow, 56, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Help", 'H',
                    LOCATION_HELP_TOPIC, BUTTON_GROUP);
  tui::CreateButton(OBJ_OWN, buttonRow, 42, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Own spot", 'W',
                    LOCATION_HELP_TOPIC, BUTTON_GROUP);
  tui::PutInt16LE(record.data(), 0);
  tui::GoToField(OBJ_OK);
  tui::GoToField(OBJ_LIST);
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);
  tui::ShowWindow(window);
  return window;
}

}  // namespace

void ChooseLocation(app::AppState& state) {
  PlaceZones places;
  if (!LoadLocationList(state.LocationFile, places.Places)) return;
  tui::SetFormList(LIST_NO, places.Places);
  std::array<std::uint8_t, 4> record{};  // LocationForm
  const int window = OpenLocationWindow(record);
  auto selected = [&] { return int(tui::GetInt16LE(record.data())); };
  auto buttons = [&] { return int(tui::GetInt16LE(record.data() + 2)); };
  auto setButtons = [&](int v) { tui::PutInt16LE(record.data() + 2, std::int16_t(v)); };

  bool ownSpot = false;
  while (buttons() != CHOSE_OK && buttons() != CHOSE_CANCEL) {
    if (buttons() == CHOSE_HELP) {
      app::ShowHelpTopic(LOCATION_HELP_TOPIC);
      tui::GoToField(OBJ_LIST);
    }
    if (buttons() == CHOSE_OWN) {
      if (places.Zones.empty()) ReadPlaceZones(state.ZoneFile, places);
      ownSpot = EnterOwnSpot(state, places);
      tui::SelectWindow(window);
      if (ownSpot) break;
      tui::GoToField(OBJ_LIST);
    }
    setButtons(WAITING);
    switch (tui::GetEvent(0)) {
      case tui::EV_ENTER:
      case tui::EV_LISTCHOOSE:  // a second click on the chosen place
        setButtons(CHOSE_OK);
        break;
      case tui::EV_ESC:
      case tui::EV_RIGHT_BUTTON:
      case tui::EV_CLOSED:
        setButtons(CHOSE_CANCEL);
        break;
      case tui::EV_F1:
        setButtons(CHOSE_HELP);
        break;
      default:
        break;  // a button pressed has set the word itself
    }
  }
  if (!ownSpot && buttons() == CHOSE_OK) {
    const int line = selected();
    if (line >= 1 && line <= int(places.Places.size())) {
      SetCurrentLocation(state, places.Places[std::size_t(line - 1)]);
    } else {
      SetCurrentLocation(state, "");
      app::Beep();
      app::ShowMessage("No Location Selected");
    }
  }
  tui::SetFormList(LIST_NO, {});
  tui::CloseWindow(window);
}

}  // namespace astro
