// The location list made from the place tables.
#include "place_source.h"

#include <gtest/gtest.h>

namespace {

using rescomp::Place;

// Builds a place on land. Longitudes are given west positive, the sign ParsePlaces stores, so the
// American places below need no minus. The population matters where two places share a name and a
// state, as the larger one keeps the plain name.
Place Town(const char* name, const char* state, double lat, double lon, long population = 1000) {
  Place p;
  p.Name = name;
  p.State = state;
  p.Latitude = lat;
  p.Longitude = lon;
  p.Population = population;
  return p;
}

// Starts from Town with a population of 0, then marks the place as water. The kind can reach the
// list: "Lake" comes out as "(lake)" after the name when a town already has that name.
Place Water(const char* name, const char* state, double lat, double lon, const char* kind) {
  Place p = Town(name, state, lat, lon, 0);
  p.Water = true;
  p.Kind = kind;
  return p;
}

}  // namespace

// Commas, brackets and quoted nicknames go even from a name that would fit: "Washington, D. C."
// has 17 characters. Words are abbreviated only in names that are too long. "B. Everett Jordan L."
// fills the 20 exactly, while "William Dannelly Res." would need 21 and so loses its last word.
// "Rancho Santa Margarita" has nothing to abbreviate and is cut at the 20th character.
TEST(PlaceNames, ShortenedTo20CharactersWithoutCommasOrQuotes) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Chicago", "Chicago"},
      {"Washington, D. C.", "Washington"},
      {"William \"Bill\" Dannelly Reservoir", "William Dannelly"},
      {"Butte-Silver Bow (Balance)", "Butte-Silver Bow"},
      {"Metropolitan Government of Nashville-Davidson (balance)", "Nashville-Davidson"},
      {"Hot Springs National Park", "Hot Spgs. Nat. Park"},
      {"Charlotte Court House", "Charlotte C. H."},
      {"Walter F. George Reservoir", "Walter George Res."},
      {"B. Everett Jordan Lake", "B. Everett Jordan L."},
      {"Rancho Santa Margarita", "Rancho Santa Margari"},
      {"West Whittier-Los Nietos", "W. Whittier-Los"},
      {"Lakewood", "Lakewood"},  // a word that holds "Lake" is left alone
  };
  for (const Case& c : cases) {
    const std::string s = rescomp::ShortName(c.name);
    EXPECT_EQ(s, c.shown) << c.name;
    // Checked apart from the text, so that an expected name in the table that is itself too long
    // fails too.
    EXPECT_LE(s.size(), 20u) << c.name;
  }
}

// Two decimals are kept while they fit: "149.90" takes exactly six characters, but "-144.79" would
// take seven, so that value is rounded to "-144.8". A small negative value that rounds to zero
// loses its minus sign.
TEST(PlaceNames, CoordinatesFitSixCharacters) {
  struct Case {
    double degrees;
    const char* text;
  } cases[] = {{41.85003, "41.85"},  {87.65005, "87.65"}, {149.9, "149.90"}, {-14.279, "-14.28"},
               {-144.793, "-144.8"}, {0.001, "0.00"},     {-0.001, "0.00"},  {7.5, "7.50"}};
  for (const Case& c : cases) EXPECT_EQ(rescomp::CoordinateText(c.degrees), c.text) << c.degrees;
}

// Counted from 0, the name fills columns 0-19 and the state 20-21; the latitude starts at 32 and
// the longitude at 47, each with six places, and blanks fill the line to 56.
TEST(LocationList, LinesOf56CharactersSortedByNameThenState) {
  std::vector<std::string> lines = rescomp::LocationLines(
      {Town("Chicago", "IL", 41.85003, 87.65005), Town("Albany", "NY", 42.6525, 73.7562),
       Town("Albany", "GA", 31.57, 84.15)});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Albany              GA          31.57          84.15    ");
  EXPECT_EQ(lines[1].substr(0, 22), "Albany              NY");
  EXPECT_EQ(lines[2], "Chicago             IL          41.85          87.65    ");
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 56u);
  // Each line takes two bytes more in the file than in the list, and nothing else is added before
  // or after the lines.
  EXPECT_EQ(rescomp::LocationFile(lines).size(), 3u * 58u);
}

// Entries with one name and state are told apart by distance and kind. The Bella Vistas lie about
// 0.05 degrees apart and become one; the Springfields of OR differ by about a degree of latitude
// and two of longitude, so both stay. The lake stays beside its town although it is near, because
// it is water.
TEST(LocationList, NamesAreMadeUniqueWithinTheirState) {
  std::vector<std::string> lines = rescomp::LocationLines({
      Town("Bella Vista", "AR", 36.42952, 94.2316, 26461),
      Town("Bella Vista", "AR", 36.48146, 94.27326, 21436),  // the same town again: dropped
      Town("Springfield", "OR", 44.05, 123.02, 5000),
      Town("Springfield", "OR", 45.0, 121.0, 9000),      // another town: numbered
      Water("Devils Lake", "ND", 48.02, 98.93, "Lake"),  // a lake named like a town
      Town("Devils Lake", "ND", 48.11278, 98.86512),
      Water("Mooselookmeguntic Lake", "ND", 46.0, 99.0, "Lake"),
      Town("Springfield", "IL", 39.8, 89.64),  // another state: as it is
  });
  std::vector<std::string> names;
  for (const std::string& l : lines) names.push_back(l.substr(0, 22));
  // "Mooselookmeguntic L." uses all 20 places, so its state follows without a blank. Readers must
  // split the line by column, not at blanks.
  EXPECT_EQ(names, (std::vector<std::string>{"Bella Vista         AR", "Devils Lake         ND",
                                             "Devils Lake (lake)  ND", "Mooselookmeguntic L.ND",
                                             "Springfield         IL", "Springfield         OR",
                                             "Springfield 2       OR"}));
  // The larger town keeps the plain name.
  EXPECT_EQ(lines[5].substr(32, 6), "45.00 ");
}

TEST(PlaceTables, BadRowsAreReportedWithFileAndLine) {
  std::vector<Place> places;
  std::vector<std::string> errors;
  rescomp::ParsePlaces("t.tsv",
                       "state\tname\tlat\tlon_east\tpopulation\n"
                       "IL\tChicago\t41.85\t-87.65\t2695598\r\n"
                       "\n"
                       "Il\tPeoria\t40.69\t-89.59\t115007\n"
                       "IL\tNowhere\tnorth\t-89\t1\n"
                       "IL\tFar\t40\t-200\t1\n",
                       places, errors);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].Name, "Chicago");
  EXPECT_DOUBLE_EQ(places[0].Longitude, 87.65);  // west positive
  EXPECT_FALSE(places[0].Water);
  EXPECT_EQ(errors, (std::vector<std::string>{"t.tsv:4: state \"Il\" is not two capital letters",
                                              "t.tsv:5: latitude \"north\" is not one",
                                              "t.tsv:6: longitude \"-200\" is not one"}));
  // A name the list cannot show: its line would start with blanks (which its
  // reader skips) or end early at a CR.
  errors.clear();
  // Chicago from the first table is still in here and would spoil the check for an empty result.
  places.clear();
  // The population column may be missing: none of the errors below mentions it. The first two
  // names come out empty because the text from a comma on, and quoted text, are dropped.
  rescomp::ParsePlaces("t.tsv",
                       "state\tname\tlat\tlon_east\n"
                       "IL\t,Cook County\t41.85\t-87.65\n"
                       "IL\t\"Windy\"\t41.85\t-87.65\n"
                       "IL\tChi\rcago\t41.85\t-87.65\n",
                       places, errors);
  EXPECT_TRUE(places.empty());
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "t.tsv:2: name \",Cook County\" leaves nothing to show in the list",
                        "t.tsv:3: name \"\"Windy\"\" leaves nothing to show in the list",
                        "t.tsv:4: name \"Chi\rcago\" is not plain ASCII"}));
  errors.clear();
  rescomp::ParsePlaces("l.tsv", "name\tstate\tlat\n", places, errors);
  EXPECT_EQ(errors, std::vector<std::string>{"l.tsv:1: no column \"lon_east\""});
}

// The places go in out of order, and each zone must move with its place when the list is sorted.
// In the table the zone starts right after the 22 characters of name and state, with no separator.
TEST(LocationList, TheZoneTableFollowsTheLinesByNameAndState) {
  Place chicago = Town("Chicago", "IL", 41.85003, 87.65005);
  chicago.Zone = "America/Chicago";
  Place indy = Town("Indianapolis", "IN", 39.77, 86.16);
  indy.Zone = "America/Indiana/Indianapolis";
  const std::vector<rescomp::LocationLine> list = rescomp::LocationList({indy, chicago});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Zone, "America/Chicago");
  EXPECT_EQ(rescomp::ZoneTable(list),
            "Chicago             ILAmerica/Chicago\r\n"
            "Indianapolis        INAmerica/Indiana/Indianapolis\r\n");
}

// Tables without a tz column are read without complaint, but once the column is there an empty
// field is an error and costs the row its place.
TEST(LocationList, AZoneColumnMustHoldZoneNames) {
  std::vector<Place> places;
  std::vector<std::string> errors;
  rescomp::ParsePlaces("t.tsv",
                       "state\tname\tlat\tlon_east\ttz\n"
                       "IL\tChicago\t41.85\t-87.65\tAmerica/Chicago\n"
                       "IN\tGary\t41.6\t-87.3\t\n"
                       "IN\tMuncie\t40.2\t-85.4\t../etc/passwd\n",
                       places, errors);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].Zone, "America/Chicago");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "t.tsv:3: time zone \"\" is not a zone name");
  EXPECT_EQ(errors[1], "t.tsv:4: time zone \"../etc/passwd\" is not a zone name");
}
