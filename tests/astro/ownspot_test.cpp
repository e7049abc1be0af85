// A fishing spot of one's own, entered from Choose fishing spot: its checks,
// its zone from the nearest listed place, and the dialog on the virtual
// screen.
#include "astro/ownspot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/tempdir.h"
#include "astro/location.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace virt = tui::virt;

// The resource directory is a string literal supplied at build time, so the concatenated path does
// not depend on the directory the test runs in.
std::string Built(const char* name) { return std::string(CREELBOX_RESOURCE_DIR) + "/" + name; }

// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. A
// failed load is therefore reported with its reason, and the caller still goes on with whatever
// was filled in.
astro::PlaceZones BuiltPlaces() {
  astro::PlaceZones places;
  std::string why;
  EXPECT_TRUE(astro::LoadPlaceZones(Built("DBFV2.OVL"), Built("DBFV2.TZ"), places, why)) << why;
  return places;
}

// Each row names the field expected to be refused: 1 name, 2 latitude, 3 longitude, 4 zone. The
// message is compared by a part of its text, so its wording may grow around that part.
TEST(OwnSpot, InputIsCheckedWithAClearMessage) {
  const astro::PlaceZones places = BuiltPlaces();
  struct Case {
    astro::OwnSpotInput input;
    int field;  // 0: taken
    const char* said;
  } cases[] = {
      {{"Cabin", "46.5", "84.3", ""}, 0, ""},
      {{"  Cabin ", " +46.5 ", "84.3 ", "america/toronto"}, 0, ""},
      {{"", "46.5", "84.3", ""}, 1, "Give your spot a name"},
      {{"Cabin", "", "84.3", ""}, 2, "latitude must be a number of degrees from -90 to 90"},
      {{"Cabin", "91", "84.3", ""}, 2, "latitude must be"},
      {{"Cabin", "46,5", "84.3", ""}, 2, "latitude must be"},
      {{"Cabin", "+-46.5", "84.3", ""}, 2, "latitude must be"},
      {{"Cabin", "46.5", "+-84.3", ""}, 3, "longitude must be"},
      {{"Cabin", "46.5", "180.5", ""}, 3, "longitude must be a number of degrees from -180"},
      {{"Cabin", "46.5", "west", ""}, 3, "longitude must be"},
      {{"Cabin", "46.5", "84.3", "Mars/Olympus_Mons"}, 4, "knows no zone \"Mars/Olympus_Mons\""},
      {{"Cabin", "46.5", "84.3", "../../etc/passwd"}, 4, "knows no zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.Name + "|" + c.input.Latitude + "|" + c.input.Longitude + "|" +
                 c.input.Zone);
    astro::OwnSpotChoice spot;
    // -1 is outside the expected range 0 to 4, so a check that returns without setting the field
    // fails here.
    int field = -1;
    const std::string said = astro::CheckOwnSpot(c.input, places, spot, field);
    EXPECT_EQ(field, c.field);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // Nothing is asserted about the spot after a refusal; only accepted rows go on to its layout
    // and zone.
    if (c.field != 0) continue;
    // The list's layout, the nearest place's state and the own-spot mark.
    EXPECT_EQ(spot.Location, "Cabin               MI own spot 46.50          84.30    ");
    EXPECT_TRUE(astro::IsOwnSpot(spot.Location));
    // A blank zone falls back to the nearest listed place's. A typed one is stored in the
    // database's spelling, so "america/toronto" comes back as "America/Toronto".
    EXPECT_EQ(spot.Zone, c.input.Zone.empty() ? "America/Detroit" : "America/Toronto");
  }
  // The coordinate has to fit a six-character column: -144.793 with two decimals would be
  // "-144.79", seven characters, so one decimal is given up. 0.001 fits with two.
  EXPECT_EQ(astro::SpotCoordinateText(-144.793), "-144.8");
  EXPECT_EQ(astro::SpotCoordinateText(0.001), "0.00");
}

TEST(OwnSpot, ANearestPlaceOnAShortLineOfTheListGivesNoState) {
  // A line of the list too short to hold a state (a hand-edited list) was
  // cut at the state's place and ended the program.
  astro::PlaceZones places;
  // Places and Zones run in parallel by index, so the America/Detroit expected below shows that
  // Dock, at index 0, was taken as the nearest.
  places.Places = {"Dock", "Chicago             IL          41.85          87.65"};
  places.Zones = {"America/Detroit", "America/Chicago"};
  astro::OwnSpotChoice spot;
  int field = -1;
  EXPECT_EQ(astro::CheckOwnSpot({"Buoy", "0.5", "0.5", ""}, places, spot, field), "");
  EXPECT_EQ(field, 0);
  // The two state columns are left blank rather than closed up, which keeps the own-spot mark and
  // both coordinates in their usual columns.
  EXPECT_EQ(spot.Location, "Buoy                   own spot 0.50           0.50     ");
  EXPECT_EQ(spot.Zone, "America/Detroit");
}

// The tests queue all keys first and then call ChooseLocation, which reads them. If the dialog
// still waits when the keys run out, ScriptExhausted is thrown and the screen can be examined as
// it stood. A run that ends normally should leave no window open and no key unread.
class OwnSpotDialog : public testing_support::ScreenTest {
 protected:
  // Also called by hand in mid-test to begin a second run. It resets the files and the current
  // location, but OwnSpot and RecentLocations keep what the first run left in them.
  void SetUp() override {
    ScreenTest::SetUp();
    state.LocationFile = Built("DBFV2.OVL");
    state.ZoneFile = Built("DBFV2.TZ");
    state.CurrentLocation = "Chicago             IL          41.85          87.65";
  }
  // Alt+W opens the entry dialog from the list. The last TAB moves on to the zone field, and no
  // closing key is sent: the caller adds ENTER, ESC or a zone.
  void TypeSpot(const char* name, const char* lat, const char* lon) {
    virt::Alt('w');
    virt::Text(name);
    virt::Key(virt::TAB);
    virt::Text(lat);
    virt::Key(virt::TAB);
    virt::Text(lon);
    virt::Key(virt::TAB);
  }
  app::AppState state;
};

TEST_F(OwnSpotDialog, TheSpotTakesTheNearestPlacesZoneAndBecomesCurrent) {
  TypeSpot("Cabin", "46.5", "84.3");
  // No ENTER is queued, so the dialog is still open when the keys run out and the dump shows the
  // zone it proposes.
  EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
  const std::string dump = virt::ScreenDump();
  EXPECT_NE(dump.find("America/Detroit"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Nearest listed place: Sault Ste. Marie, MI"), std::string::npos) << dump;

  SetUp();
  TypeSpot("Cabin", "46.5", "84.3");
  virt::Key(virt::ENTER);
  astro::ChooseLocation(state);
  // The stored text lacks the trailing blanks that CheckOwnSpot pads its result with.
  EXPECT_EQ(state.CurrentLocation, "Cabin               MI own spot 46.50          84.30");
  EXPECT_EQ(state.OwnSpot.Location, state.CurrentLocation);
  EXPECT_EQ(state.OwnSpot.Zone, "America/Detroit");
  EXPECT_EQ(state.RecentLocations[0], "Chicago             IL          41.85          87.65")
      << "the place it replaced is among the chart's slots";
  EXPECT_EQ(astro::LocationZone(state, state.CurrentLocation), "America/Detroit");
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST_F(OwnSpotDialog, ATypedZoneReplacesTheNearestOne) {
  TypeSpot("Cabin", "46.5", "84.3");
  // The field already holds the nearest place's zone, so it is cleared before another is typed.
  virt::Key(tui::key::Ctrl('Y'));
  virt::Text("america/toronto");
  virt::Key(virt::ENTER);
  astro::ChooseLocation(state);
  EXPECT_EQ(state.OwnSpot.Zone, "America/Toronto");
  EXPECT_EQ(astro::LocationZone(state, state.CurrentLocation), "America/Toronto");
}

TEST_F(OwnSpotDialog, ANearestPlaceOnAShortLineIsNamedWithoutAState) {
  testing_support::TempDir dir;
  std::FILE* f = std::fopen("SHORT.OVL", "wb");
  ASSERT_NE(f, nullptr);
  // Dock ends before the state column at 20. The second line is long enough to reach the
  // coordinate columns but holds only blanks, and Dock must still be the place named.
  const std::string list = std::string("Dock\r\n") + std::string(52, ' ') + "\r\n";
  std::fputs(list.c_str(), f);
  std::fclose(f);
  state.LocationFile = "SHORT.OVL";
  // No such file is created: a missing zone table leaves the places without zones, and the nearest
  // one can still be named.
  state.ZoneFile = "NONE.TZ";
  TypeSpot("Buoy", "0.5", "0.5");
  EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
  const std::string dump = virt::ScreenDump();
  EXPECT_NE(dump.find("Nearest listed place: Dock,"), std::string::npos) << dump;
}

TEST_F(OwnSpotDialog, BadInputIsSaidAndCancelKeepsTheSpot) {
  const std::string before = state.CurrentLocation;
  // 146.5 would pass as a longitude but is beyond the 90 degrees allowed for a latitude.
  TypeSpot("Cabin", "146.5", "84.3");
  virt::Key(virt::ENTER);
  // The refused ENTER leaves the dialog open and waiting, hence the exception instead of a return.
  EXPECT_THROW(astro::ChooseLocation(state), tui::screen::ScriptExhausted);
  EXPECT_NE(virt::ScreenDump().find("The latitude must be a number of degrees"), std::string::npos)
      << virt::ScreenDump();
  EXPECT_GE(virt::Bells(), 1);
  EXPECT_EQ(state.CurrentLocation, before);

  // Esc leaves the dialog for the list, Esc again keeps the spot.
  SetUp();
  TypeSpot("Cabin", "46.5", "84.3");
  virt::Key(virt::ESC);
  virt::Key(virt::ESC);
  astro::ChooseLocation(state);
  EXPECT_EQ(state.CurrentLocation, before);
  // SetUp does not clear OwnSpot, so this also shows that the refused entry of the first run
  // stored nothing.
  EXPECT_TRUE(state.OwnSpot.Zone.empty());
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST(OwnSpotZoneFile, SaveSettingsKeepsTheTypedZoneForTheNextStart) {
  testing_support::TempDir dir;
  const std::string spot = "Cabin               MI own spot 46.50          84.30";
  app::AppState state;
  state.CurrentLocation = spot;
  state.OwnSpot = {spot, "America/Winnipeg"};
  ASSERT_TRUE(astro::SaveOwnSpotZone(state));
  // The file is one line: the spot's text, a tab, the zone and a newline.
  const std::vector<unsigned char> saved = testing_support::ReadBytes(astro::OWN_SPOT_ZONE_FILE);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), spot + "\tAmerica/Winnipeg\n");

  app::AppState next;  // as the settings give it back
  next.CurrentLocation = spot;
  astro::ReadOwnSpotZone(next);
  EXPECT_EQ(next.OwnSpot.Zone, "America/Winnipeg");
  EXPECT_EQ(astro::LocationZone(next, spot), "America/Winnipeg");

  // Another current location, or a zone tzdata does not know, gives nothing.
  app::AppState other;
  // The saved file still names the cabin, and its zone is given back only when the current
  // location is that same spot.
  other.CurrentLocation = "Chicago             IL          41.85          87.65";
  astro::ReadOwnSpotZone(other);
  EXPECT_TRUE(other.OwnSpot.Zone.empty());
  testing_support::WriteText(astro::OWN_SPOT_ZONE_FILE, spot + "\tMars/Olympus_Mons\n");
  app::AppState unknown;
  unknown.CurrentLocation = spot;
  astro::ReadOwnSpotZone(unknown);
  EXPECT_TRUE(unknown.OwnSpot.Zone.empty());

  // A tab in the spot's text (its state comes from the location list) stays
  // part of the spot.
  const std::string tabbed = "Cabin               M\t own spot 46.50          84.30";
  // Splitting the saved line at its first tab would yield a spot cut off after "M", which would
  // not match the current location; the separator is the last tab.
  state.CurrentLocation = tabbed;
  state.OwnSpot = {tabbed, "America/Winnipeg"};
  ASSERT_TRUE(astro::SaveOwnSpotZone(state));
  app::AppState again;
  again.CurrentLocation = tabbed;
  astro::ReadOwnSpotZone(again);
  EXPECT_EQ(again.OwnSpot.Zone, "America/Winnipeg");

  // A listed place as the current location writes no file.
  std::remove(astro::OWN_SPOT_ZONE_FILE);
  // Having nothing to write counts as success. The file was removed just before, so finding it
  // afterwards could only mean this call wrote it.
  ASSERT_TRUE(astro::SaveOwnSpotZone(other));
  EXPECT_FALSE(std::filesystem::exists(astro::OWN_SPOT_ZONE_FILE));
}

}  // namespace
