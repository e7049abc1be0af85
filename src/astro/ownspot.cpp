/*
 * Runs the dialog for a fishing spot that is not in the list, and keeps that spot's time zone in a
 * file. EnterOwnSpot fills the form and loops: NextChoice waits for a decision and refreshes the
 * nearest-place note as the focus moves, then CheckOwnSpot either names the field to correct or
 * builds a location text in the list's columns. An accepted spot becomes both the current location
 * and the state's own spot. The location text carries no zone, so SaveOwnSpotZone and
 * ReadOwnSpotZone pair the two in the file.
 */
#include "astro/ownspot.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/dialogs.h"
#include "astro/location.h"
#include "astro/zoneclock.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace astro {
namespace {

constexpr tui::Attr TEXT_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr LABEL_ATTR = 0x1B;
constexpr tui::Attr NOTE_ATTR = 0x1E;  // yellow on blue
constexpr tui::Attr FIELD_ATTR = 0x70, FIELD_FOCUS_ATTR = 0x3F;
constexpr tui::Attr BUTTON_ATTR = 0x17, BUTTON_FOCUS_ATTR = 0x1E;
constexpr int ROWS = 14, COLS = 64;  // with the frame
constexpr int FIELD_COL = 16;
constexpr int COORDINATE_WIDTH = 8, ZONE_WIDTH = 40;
constexpr int NOTE_ROW = 8;

// The form record: name, latitude, longitude, zone, then the buttons' word.
constexpr std::size_t NAME_AT = 0;
// Each offset begins where the field before it ends. CreateField is given no offset, so BuildForm
// has to create the fields in this same order, with these same widths.
constexpr std::size_t LAT_AT = NAME_AT + OWN_SPOT_NAME_WIDTH;
constexpr std::size_t LON_AT = LAT_AT + COORDINATE_WIDTH;
constexpr std::size_t ZONE_AT = LON_AT + COORDINATE_WIDTH;
constexpr std::size_t BUTTONS_AT = ZONE_AT + ZONE_WIDTH;
using Record = std::array<std::uint8_t, BUTTONS_AT + 2>;

// CheckOwnSpot reports a bad field as 1 to 4, and EnterOwnSpot passes that straight to GoToField,
// so these four numbers must stay as they are.
constexpr int OBJ_NAME = 1, OBJ_LAT = 2, OBJ_LON = 3, OBJ_ZONE = 4;
constexpr int OBJ_OK = 5, OBJ_CANCEL = 6, OBJ_HELP = 7;
constexpr int BUTTON_GROUP = 1;
constexpr int CHOSE_OK = -1, CHOSE_CANCEL = -2, CHOSE_HELP = -3, WAITING = 2;

// A number of degrees, blanks around it allowed; false for anything else.
bool Degrees(const std::string& text, double low, double high, double& value) {
  const std::string t = tui::Trim(text);
  if (t.empty()) return false;
  // The plus is skipped because from_chars does not accept one; without the check below, "+-5"
  // would then be read as -5.
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  if (begin != t.data() && t.size() > 1 && t[1] == '-') return false;  // a sign after the sign
  auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // The number must use up the whole text, so "41.85N" is refused. from_chars also reads "inf" and
  // "nan", which isfinite turns away.
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value) && value >= low &&
         value <= high;
}

// The state of a listed place's line, two characters; blanks for a line
// too short to hold one (the list is outside input).
std::string StateOf(const std::string& line) {
  std::string state = line.size() > 20 ? line.substr(20, 2) : std::string();
  // A line of 21 characters gives one letter and a blank. The fixed length of two matters to
  // CheckOwnSpot, which puts this over two columns of the location text.
  state.resize(2, ' ');
  return state;
}

std::string PlaceName(const std::string& line) {
  return tui::TrimRight(line.substr(0, 20)) + ", " + StateOf(line);
}

// The form reads and writes record in place, so a Dialog must stay where it is from BuildForm
// until its window is closed.
struct Dialog {
  Record record{};
  int window = 0;
  std::string autoZone;  // the zone last filled in from the nearest place
};

std::string Field(const Dialog& d, std::size_t at, int width) {
  return tui::GetText(d.record.data() + at, std::size_t(width));
}

OwnSpotInput Input(const Dialog& d) {
  return {Field(d, NAME_AT, OWN_SPOT_NAME_WIDTH), Field(d, LAT_AT, COORDINATE_WIDTH),
          Field(d, LON_AT, COORDINATE_WIDTH), Field(d, ZONE_AT, ZONE_WIDTH)};
}

// Once latitude and longitude are good, the zone of the nearest listed place
// stands in the zone field (unless the user typed another) and the note says
// whose it is.
void ShowNearestZone(Dialog& d, const PlaceZones& places) {
  const OwnSpotInput in = Input(d);
  double lat, lon;
  std::string note(COLS - 4, ' ');
  if (Degrees(in.Latitude, -90, 90, lat) && Degrees(in.Longitude, -180, 180, lon)) {
    const int near = NearestPlace(places, lat, lon);
    if (near >= 0) {
      // The index is used for both lists, so Zones must run parallel to Places.
      const std::string& zone = places.Zones[std::size_t(near)];
      const std::string typed = tui::Trim(in.Zone);
      // A zone equal to the one last filled in counts as untouched and follows the coordinates.
      // Any other text is the user's own and stays, until the field is emptied and the next focus
      // change fills it again.
      if (typed.empty() || typed == d.autoZone) {
        tui::PutText(d.record.data() + ZONE_AT, ZONE_WIDTH, zone);
        d.autoZone = zone;
      }
      note.replace(0, std::string::npos,
                   "Nearest listed place: " + PlaceName(places.Places[std::size_t(near)]));
      // Padding to the full width wipes out what is left of a longer note printed earlier.
      note.resize(COLS - 4, ' ');
    }
  }
  tui::SelectWindow(d.window);
  tui::PrintAt(NOTE_ROW, 3, NOTE_ATTR, note);
  tui::RefreshForm();
}

void BuildForm(Dialog& d) {
  d.window = tui::NewWindowHandle();
  tui::DefineWindow(d.window, ROWS, COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  tui::DisplayWindow(d.window, 0, 0, ROWS, COLS);
  tui::SetWindowTitle(2, "[ Own spot ]");
  tui::PrintAt(1, 3, NOTE_ATTR, "A spot of your own, not in the list:");
  tui::PrintAt(2, 3, LABEL_ATTR, "Name      :");
  tui::PrintAt(4, 3, LABEL_ATTR, "Latitude  :");
  tui::PrintAt(4, FIELD_COL + COORDINATE_WIDTH + 2, TEXT_ATTR, "degrees north (south -)");
  tui::PrintAt(5, 3, LABEL_ATTR, "Longitude :");
  tui::PrintAt(5, FIELD_COL + COORDINATE_WIDTH + 2, TEXT_ATTR, "degrees west (east -)");
  tui::PrintAt(7, 3, LABEL_ATTR, "Time zone :");
  tui::BindFormBuffer(d.window, d.record);
  const int topic = LOCATION_HELP_TOPIC;
  tui::CreateField(OBJ_NAME, 2, FIELD_COL, OWN_SPOT_NAME_WIDTH, 0, FIELD_ATTR, FIELD_FOCUS_ATTR,
                   'N', topic, tui::TYPE_TEXT);
  tui::CreateField(OBJ_LAT, 4, FIELD_COL, COORDINATE_WIDTH, 0, FIELD_ATTR, FIELD_FOCUS_ATTR, 'L',
                   topic, tui::TYPE_TEXT);
  tui::CreateField(OBJ_LON, 5, FIELD_COL, COORDINATE_WIDTH, 0, FIELD_ATTR, FIELD_FOCUS_ATTR, 'G',
                   topic, tui::TYPE_TEXT);
  tui::CreateField(OBJ_ZONE, 7, FIELD_COL, ZONE_WIDTH, 0, FIELD_ATTR, FIELD_FOCUS_ATTR, 'T', topic,
                   tui::TYPE_TEXT);
  tui::CreateButton(OBJ_OK, ROWS - 4, 6, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Ok", 'O', topic,
                    BUTTON_GROUP);
  tui::CreateButton(OBJ_CANCEL, ROWS - 4, 26, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Cancel", 'C', topic,
                    BUTTON_GROUP);
  tui::CreateButton(OBJ_HELP, ROWS - 4, 50, BUTTON_ATTR, BUTTON_FOCUS_ATTR, "Help", 'H', topic,
                    BUTTON_GROUP);
  tui::PrintAt(ROWS - 2, 3, TEXT_ATTR, "Tab moves between the fields; Enter takes the spot.");
}

int Buttons(const Dialog& d) { return tui::GetInt16LE(d.record.data() + BUTTONS_AT); }
void SetButtons(Dialog& d, int v) {
  tui::PutInt16LE(d.record.data() + BUTTONS_AT, std::int16_t(v));
}

// Waits for the next decision: Ok (Enter), Cancel (Esc) or Help; keeps the
// zone field and its note in step as the focus moves.
int NextChoice(Dialog& d, const PlaceZones& places) {
  // The word still holds the previous choice, such as Help, so without this reset the loop would
  // end at once with the old answer.
  SetButtons(d, WAITING);
  while (Buttons(d) == WAITING) {
    switch (tui::GetEvent(0)) {
      case tui::EV_ENTER:
        SetButtons(d, CHOSE_OK);
        break;
      case tui::EV_ESC:
      case tui::EV_RIGHT_BUTTON:
      case tui::EV_CLOSED:
        SetButtons(d, CHOSE_CANCEL);
        break;
      case tui::EV_F1:
        SetButtons(d, CHOSE_HELP);
        break;
      case tui::EV_FOCUS:
        ShowNearestZone(d, places);
        break;
      default:
        break;  // a button pressed has set the word itself
    }
  }
  return Buttons(d);
}

}  // namespace

// Fits a coordinate into the six characters of its column by giving up decimals: -87.65 fits as it
// is, while -122.42 takes seven and becomes -122.4. Within 180 degrees either way one decimal is
// always enough, as -180.0 has six characters.
std::string SpotCoordinateText(double degrees) {
  char buf[32];
  for (int decimals = 2; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, degrees);
    std::string text = buf;
    // Only zeros, points and a minus are left when a value rounds to nothing; -0.001 would
    // otherwise be written as -0.00.
    if (text.find_first_not_of("-0.") == std::string::npos) text = decimals ? "0.00" : "0";
    if (text.size() <= 6) return text;
  }
  return buf;
}

// Checks the fields from top to bottom and stops at the first problem, returning its message with
// field set to the one to correct. Success returns an empty string with field 0, and only then is
// spot.Location filled in; spot.Zone may already have been changed by a failed check.
std::string CheckOwnSpot(const OwnSpotInput& input, const PlaceZones& places, OwnSpotChoice& spot,
                         int& field) {
  const std::string name = tui::Trim(input.Name);
  double lat = 0, lon = 0;
  field = 1;
  if (name.empty()) return "Give your spot a name (up to 20 letters).";
  if (name.size() > std::size_t(OWN_SPOT_NAME_WIDTH)) return "The name may have up to 20 letters.";
  field = 2;
  if (!Degrees(input.Latitude, -90, 90, lat))
    return "The latitude must be a number of degrees from -90 to 90 (north positive).";
  field = 3;
  if (!Degrees(input.Longitude, -180, 180, lon))
    return "The longitude must be a number of degrees from -180 to 180 (west positive).";
  const int near = NearestPlace(places, lat, lon);
  field = 4;
  std::string zone = tui::Trim(input.Zone);
  if (zone.empty()) {
    // Leaving the zone blank works only when there is a listed place to borrow it from.
    if (near < 0) return "Type the spot's time zone, such as America/Chicago.";
    zone = places.Zones[std::size_t(near)];
  }
  spot.Zone = KnownZone(zone);
  if (spot.Zone.empty())
    return "The system's time zone data knows no zone \"" + zone +
           "\". Type one such as America/Chicago.";
  field = 0;
  // Each piece overwrites as many blanks as it is long, so the columns behind it do not move: name
  // from 0, state at 20, latitude at 32, longitude at 47. The state is that of the nearest listed
  // place, and stays blank without one.
  std::string text(56, ' ');
  text.replace(0, name.size(), name);
  if (near >= 0) text.replace(20, 2, StateOf(places.Places[std::size_t(near)]));
  text.replace(OWN_SPOT_MARK_AT, OWN_SPOT_MARK.size(), OWN_SPOT_MARK);
  const std::string latText = SpotCoordinateText(lat), lonText = SpotCoordinateText(lon);
  text.replace(32, latText.size(), latText);
  text.replace(47, lonText.size(), lonText);
  spot.Location = text;
  return {};
}

// Having nothing to save counts as success: the current location is a listed place, no zone is
// known, or the zone held belongs to another spot. False means that the write failed and the user
// has been told.
bool SaveOwnSpotZone(const app::AppState& state) {
  const std::string spot = tui::TrimRight(state.CurrentLocation);
  if (!IsOwnSpot(spot) || state.OwnSpot.Zone.empty() ||
      tui::TrimRight(state.OwnSpot.Location) != spot)
    return true;
  tui::FileStatus st =
      tui::ReplaceFile(OWN_SPOT_ZONE_FILE, spot + "\t" + state.OwnSpot.Zone + "\n");
  if (st) return true;
  app::Complain(std::string("The time zone of your own spot could not be saved in ") +
                OWN_SPOT_ZONE_FILE + " (" + st.Why() + ").");
  return false;
}

// Needs state.CurrentLocation to be set beforehand, since the saved zone is taken only when its
// spot matches it. A file that is unreadable, has no tab, or names an unknown zone or another spot
// leaves the state unchanged, without a message.
void ReadOwnSpotZone(app::AppState& state) {
  std::string bytes;
  if (!tui::ReadWhole(OWN_SPOT_ZONE_FILE, 4096, bytes)) return;
  // The last tab of the line ends the spot: a zone name holds none, while a
  // spot's state comes from the location list, which may.
  const std::string line = bytes.substr(0, bytes.find('\n'));
  const std::size_t tab = line.rfind('\t');
  if (tab == std::string::npos) return;
  const std::string spot = tui::TrimRight(line.substr(0, tab));
  const std::string zone = KnownZone(tui::Trim(line.substr(tab + 1)));
  if (IsOwnSpot(spot) && !zone.empty() && spot == tui::TrimRight(state.CurrentLocation))
    state.OwnSpot = {state.CurrentLocation, zone};
}

bool EnterOwnSpot(app::AppState& state, const PlaceZones& places) {
  Dialog d;
  BuildForm(d);
  // The own spot being used is offered again for correction.
  if (IsOwnSpot(state.CurrentLocation)) {
    const std::string& loc = state.CurrentLocation;
    tui::PutText(d.record.data() + NAME_AT, OWN_SPOT_NAME_WIDTH, tui::TrimRight(loc.substr(0, 20)));
    tui::PutText(d.record.data() + LAT_AT, COORDINATE_WIDTH, tui::Trim(loc.substr(32, 6)));
    tui::PutText(d.record.data() + LON_AT, COORDINATE_WIDTH,
                 loc.size() > 47 ? tui::Trim(loc.substr(47, 6)) : std::string());
    tui::PutText(d.record.data() + ZONE_AT, ZONE_WIDTH, LocationZone(places, state.OwnSpot, loc));
  }
  tui::GoToField(OBJ_OK);
  tui::GoToField(OBJ_NAME);
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);
  // Shows the note before the first focus change. A zone put in above differs from the still empty
  // autoZone, so it is treated as typed and kept; a blank one is filled from the nearest place.
  ShowNearestZone(d, places);
  bool taken = false;
  for (int choice = NextChoice(d, places); choice != CHOSE_CANCEL; choice = NextChoice(d, places)) {
    if (choice == CHOSE_HELP) {
      app::ShowHelpTopic(LOCATION_HELP_TOPIC);
      tui::SelectWindow(d.window);
      continue;
    }
    // Made anew for each try, so nothing from a refused entry carries over.
    OwnSpotChoice spot;
    int field = 0;
    const std::string problem = CheckOwnSpot(Input(d), places, spot, field);
    tui::SelectWindow(d.window);
    if (!problem.empty()) {
      app::Complain(problem);
      tui::SelectWindow(d.window);
      tui::RefreshForm();
      tui::GoToField(field);
      continue;
    }
    SetCurrentLocation(state, spot.Location);
    // Copied from the state and not from spot.Location, because SetCurrentLocation trims and
    // shortens the text; the zone then belongs to exactly the location that is kept.
    state.OwnSpot = {state.CurrentLocation, spot.Zone};
    taken = true;
    break;
  }
  tui::CloseWindow(d.window);
  return taken;
}

}  // namespace astro
