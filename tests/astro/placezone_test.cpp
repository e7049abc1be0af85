// Which clock a location keeps: a listed place's zone by name and state, an
// own spot's, or none.
#include "astro/placezone.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "astro/zoneclock.h"
#include "tui/tui_bytes.h"

namespace {

std::string Line(const std::string& name, const std::string& state, const char* lat,
                 const char* lon) {
  std::string text(56, ' ');
  text.replace(0, name.size(), name);
  text.replace(20, 2, state);
  text.replace(32, 6, lat);
  text.replace(47, 6, lon);
  return text;
}

astro::PlaceZones Sample() {
  astro::PlaceZones p;
  p.Places = {Line("Chicago", "IL", "41.85", "87.65"), Line("Indianapolis", "IN", "39.77", "86.16"),
              Line("Sault Ste. Marie", "MI", "46.50", "84.35"),
              Line("Lake Fork Res.", "TX", "32.90", "95.60")};
  p.Zones = {"America/Chicago", "America/Indiana/Indianapolis", "America/Detroit", ""};
  return p;
}

TEST(PlaceZone, ALocationFindsItsZoneByNameAndState) {
  const astro::PlaceZones places = Sample();
  app::OwnSpot none;
  std::string ownSpot = Line("Cabin", "MI", "46.48", "84.30");
  ownSpot.replace(astro::OWN_SPOT_MARK_AT, astro::OWN_SPOT_MARK.size(), astro::OWN_SPOT_MARK);
  struct Case {
    std::string location;
    const char* zone;
    const char* what;
  } cases[] = {
      {Line("Indianapolis", "IN", "39.77", "86.16"), "America/Indiana/Indianapolis", "listed"},
      // As the settings keep it: 54 characters, trailing blanks gone.
      {tui::TrimRight(Line("Chicago", "IL", "41.85", "87.65")), "America/Chicago", "saved"},
      {Line("Chicago", "IL", "41.00", "87.00"), "America/Chicago", "name and state decide"},
      {Line("Chicago", "IN", "41.85", "87.65"), "", "another state"},
      {Line("Grandpa's Dock", "IN", "39.77", "86.16"), "", "no listed place"},
      {Line("Lake Fork Res.", "TX", "32.90", "95.60"), "", "a place the table gives no zone"},
      {ownSpot, "America/Detroit", "own spot after a restart: the nearest place's"},
      {"", "", "none chosen"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(astro::LocationZone(places, none, c.location), c.zone) << c.what;
  // The own spot of this run keeps the zone chosen for it.
  app::OwnSpot chosen{ownSpot, "America/Toronto"};
  EXPECT_EQ(astro::LocationZone(places, chosen, ownSpot), "America/Toronto");
  EXPECT_EQ(astro::LocationZone(places, chosen, tui::TrimRight(ownSpot)), "America/Toronto");

  EXPECT_EQ(astro::FindPlace(places, " indianapolis ", "in"), 1);
  EXPECT_EQ(astro::FindPlace(places, "Indianapolis", "IL"), -1);
  EXPECT_EQ(astro::NearestPlace(places, 46.0, 84.0), 2);
  EXPECT_EQ(astro::NearestPlace({}, 46.0, 84.0), -1);
}

TEST(PlaceZone, APlaceWithoutNumbersForCoordinatesIsNearestToNothing) {
  // strtod reads "nan" and "inf": such a line first in the list was nearest
  // to every point, and gave every own spot its zone.
  astro::PlaceZones places;
  places.Places = {Line("Nowhere", "MI", "nan", "84.00"), Line("Infinity", "MI", "46.00", "inf"),
                   Line("Chicago", "IL", "41.85", "87.65"),
                   Line("Sault Ste. Marie", "MI", "46.50", "84.35")};
  places.Zones = {"America/Nowhere", "America/Infinity", "America/Chicago", "America/Detroit"};
  EXPECT_EQ(astro::NearestPlace(places, 46.0, 84.0), 3);
  EXPECT_EQ(astro::NearestPlace(places, 41.0, 87.0), 2);
  places.Places.resize(2);
  places.Zones.resize(2);
  EXPECT_EQ(astro::NearestPlace(places, 46.0, 84.0), -1);
}

TEST(PlaceZone, ACoordinateIsThePlainNumberItsFieldBeginsWith) {
  // A hand-edited list may hold anything in the fields; an exponent, hex,
  // "inf" or "nan" read by strtod put the chart at no real position (an
  // infinite latitude made its feeding bars undefined).
  const struct {
    const char* field;
    double value;
  } cases[] = {{" 41.85", 41.85}, {"-87.65", -87.65}, {"+46.5 ", 46.5}, {"  12ab", 12},
               {"1e9999", 1},     {"inf   ", 0},      {"nan   ", 0},    {"0x1p99", 0},
               {"-.5   ", -0.5},  {"      ", 0},      {"abc   ", 0},    {"4.5.6 ", 4.5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(astro::LocationLatitude(Line("Spot", "MI", c.field, "84.00")), c.value)
        << c.field;
    EXPECT_DOUBLE_EQ(astro::LocationLongitude(Line("Spot", "MI", "46.00", c.field)), c.value)
        << c.field;
  }
  // A field without digits is no position for the nearest place either.
  astro::PlaceZones places;
  places.Places = {Line("Blank", "MI", "abc", "84.00"), Line("Exponent", "MI", "1e9999", "84.00")};
  places.Zones = {"America/Blank", "America/Exponent"};
  EXPECT_EQ(astro::NearestPlace(places, 0.0, 84.0), 1);
}

TEST(PlaceZone, TheZoneTableIsReadByNameAndState) {
  const auto lines = astro::ParseZoneTable(
      "Chicago             ILAmerica/Chicago\r\n"
      "short\r\n"
      "Indianapolis        INAmerica/Indiana/Indianapolis \n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "Chicago             IL");
  EXPECT_EQ(lines[0].second, "America/Chicago");
  EXPECT_EQ(lines[1].second, "America/Indiana/Indianapolis");
}

TEST(PlaceZone, EveryBuiltPlaceHasAZoneTheTzDatabaseKnows) {
  astro::PlaceZones places;
  std::string why;
  ASSERT_TRUE(astro::LoadPlaceZones(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL",
                                    std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ", places, why))
      << why;
  ASSERT_GT(places.Places.size(), 4000u);
  std::set<std::string> zones;
  for (std::size_t i = 0; i < places.Places.size(); ++i) {
    EXPECT_FALSE(places.Zones[i].empty()) << places.Places[i];
    zones.insert(places.Zones[i]);
  }
  EXPECT_EQ(zones.size(), 27u) << "26 zones among the towns, America/Yakutat with the lakes";
  for (const std::string& z : zones) EXPECT_EQ(astro::KnownZone(z), z);
  // A missing zone table leaves the places without zones, not unread.
  ASSERT_TRUE(astro::LoadPlaceZones(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL",
                                    "no-such-DBFV2.TZ", places, why));
  EXPECT_EQ(places.Zones.front(), "");
  EXPECT_FALSE(astro::LoadPlaceZones("no-such-DBFV2.OVL", "no-such-DBFV2.TZ", places, why));
}

}  // namespace
