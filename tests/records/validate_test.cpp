/*
 * Tests the checks a trip passes before it is saved, from plain values up to the screen.
 * CheckTripValues applies the ranges in field order and stops at the first failure, giving a
 * message and the number of the field to focus. CheckTrip does the same for a stored record, but
 * looks at the date before the ranges and also rewrites the record's weight pairs through the
 * rules shown for NormaliseWeight. ValidateTrip adds the message box, so its tests run on a
 * virtual screen whose keys must be scripted before the call.
 */
#include "records/validate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using records::CheckTripValues;
using records::NormaliseWeight;
using records::TripValues;

// The literal is split because a hex escape takes every hex digit that follows: written in one
// piece, \xF8F would be read as a single number too large for a char. The messages are compared
// whole, so their uneven capitals and spacing matter.
const std::string kWater =
    "Water Temp Not within Limits (0-99\xF8"
    "F)";
const std::string kPh = "WaterPh Not within Limits (0-14)";
const std::string kAir =
    "Air Temp not within Limits (0 - 115\xF8"
    "F)";
const std::string kBaro = "Barometer not within Limits (28.5 - 31.5 in.)";
const std::string kDepth = "Depth not within Limits (0 - 500 ft.)";
const std::string kFish = "Fish Caught not within Limits (0 - 999)";

struct Case {
  // Shown through SCOPED_TRACE when the case fails.
  const char* name;
  TripValues values;
  // Fields are numbered from 1 in record order, as on the trip form: 5 is the water temperature,
  // 16 the number released.
  int focus;  // 0 = passes
  std::string message;
};

// Lambdas without captures convert to this function pointer. Each case changes only the fields it
// names and leaves the others at their defaults, which pass, so a failure comes from the named
// fields.
TripValues With(void (*set)(TripValues&)) {
  TripValues v;
  set(v);
  return v;
}

TEST(ValidateTrip, RangeTable) {
  // Limits are inclusive, so each is tried on the limit and just past it. A barometer of 0 passes
  // although it lies below 28.5, while 5 does not. NaN needs its own case: comparisons with it are
  // false, so a check written as below 0 or above 14 would let it through. The number released has
  // no fixed upper limit; it is held to the fish caught, and the message quotes that number.
  const Case cases[] = {
      {"all zero passes (barometer 0 below 28.5)", {}, 0, ""},
      {"water 99", With([](TripValues& v) { v.WaterTemp = 99; }), 0, ""},
      {"water 100", With([](TripValues& v) { v.WaterTemp = 100; }), 5, kWater},
      {"water -1", With([](TripValues& v) { v.WaterTemp = -1; }), 5, kWater},
      {"ph 14", With([](TripValues& v) { v.WaterPh = 14.0f; }), 0, ""},
      {"ph 14.1", With([](TripValues& v) { v.WaterPh = 14.1f; }), 6, kPh},
      {"ph -0.5", With([](TripValues& v) { v.WaterPh = -0.5f; }), 6, kPh},
      {"ph NaN", With([](TripValues& v) { v.WaterPh = std::nanf(""); }), 6, kPh},
      {"air 115", With([](TripValues& v) { v.AirTemp = 115; }), 0, ""},
      {"air 116", With([](TripValues& v) { v.AirTemp = 116; }), 8, kAir},
      {"air -3", With([](TripValues& v) { v.AirTemp = -3; }), 8, kAir},
      {"baro 28.5", With([](TripValues& v) { v.Barometer = 28.5f; }), 0, ""},
      {"baro 31.5", With([](TripValues& v) { v.Barometer = 31.5f; }), 0, ""},
      {"baro 28.4", With([](TripValues& v) { v.Barometer = 28.4f; }), 9, kBaro},
      {"baro 31.6", With([](TripValues& v) { v.Barometer = 31.6f; }), 9, kBaro},
      {"baro inf",
       With([](TripValues& v) { v.Barometer = std::numeric_limits<float>::infinity(); }), 9, kBaro},
      {"depth 500", With([](TripValues& v) { v.Depth = 500; }), 0, ""},
      {"depth 501", With([](TripValues& v) { v.Depth = 501; }), 13, kDepth},
      {"depth -1", With([](TripValues& v) { v.Depth = -1; }), 13, kDepth},
      {"fish 999", With([](TripValues& v) { v.FishCaught = 999; }), 0, ""},
      {"fish 1000", With([](TripValues& v) { v.FishCaught = 1000; }), 15, kFish},
      {"fish -2", With([](TripValues& v) { v.FishCaught = -2; }), 15, kFish},
      {"released = caught", With([](TripValues& v) { v.FishCaught = 12, v.NumberReleased = 12; }),
       0, ""},
      {"released one more", With([](TripValues& v) { v.FishCaught = 12, v.NumberReleased = 13; }),
       16, "Number Released can not exceed fish caught (0 - 12)"},
      {"released with none caught", With([](TripValues& v) { v.NumberReleased = 1; }), 16,
       "Number Released can not exceed fish caught (0 - 0)"},
      {"released negative", With([](TripValues& v) { v.FishCaught = 5, v.NumberReleased = -1; }),
       16, "Number Released can not exceed fish caught (0 - 5)"},
      {"released 0 with fish", With([](TripValues& v) { v.FishCaught = 5; }), 0, ""},
      {"first failure wins: air before depth and fish",
       With([](TripValues& v) { v.AirTemp = 200, v.Depth = 900, v.FishCaught = 5000; }), 8, kAir},
      {"first failure wins: water before ph",
       With([](TripValues& v) { v.WaterTemp = 120, v.WaterPh = 20; }), 5, kWater},
      {"first failure wins: baro before released",
       With([](TripValues& v) { v.Barometer = 5, v.NumberReleased = 3; }), 9, kBaro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = CheckTripValues(c.values);
    // A result is ok exactly when it names no field, and then its message is empty too.
    EXPECT_EQ(r.ok, c.focus == 0);
    EXPECT_EQ(r.focusField, c.focus);
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(ValidateTrip, DegreeSignIsCodePage437) {
  auto r = CheckTripValues(With([](TripValues& v) { v.WaterTemp = 100; }));
  // 34 characters up to the 99, one byte for the degree sign, then "F)". In UTF-8 the sign would
  // take two bytes and the length would be 38.
  EXPECT_EQ(r.message.size(), 37u);
  // The cast is needed where char is signed, as the byte 0xF8 would otherwise compare as -8.
  EXPECT_EQ(static_cast<unsigned char>(r.message[34]), 248);
}

TEST(NormaliseWeight, Examples) {
  struct {
    // Sixteen ounces make a pound, and a minus on either part makes the whole weight negative: 2
    // lbs -3 oz is not 29 oz but -(32 + 3), so -2 and -3. An ounce value of -32768 has no positive
    // counterpart in 16 bits, so its size must be worked out in a wider type. 32767 lbs 16 oz
    // would be 32768 lbs, which does not fit, and stays at 32767 with 0 oz.
    std::int16_t lbs, oz, wantLbs, wantOz;
  } cases[] = {
      {1, 20, 2, 4},         {0, -35, -2, -3},  {2, -3, -2, -3}, {0, 40, 2, 8},
      {3, 40, 5, 8},         {-1, 5, -1, -5},   {0, 15, 0, 15},  {0, 16, 1, 0},
      {0, 0, 0, 0},          {-4, -20, -5, -4}, {7, 0, 7, 0},    {0, -32768, -2048, 0},
      {32767, 16, 32767, 0},
  };
  for (auto c : cases) {
    // NormaliseWeight changes its arguments in place, so it gets copies and the failure text can
    // still show the input.
    std::int16_t lbs = c.lbs, oz = c.oz;
    NormaliseWeight(lbs, oz);
    EXPECT_EQ(lbs, c.wantLbs) << c.lbs << "," << c.oz;
    EXPECT_EQ(oz, c.wantOz) << c.lbs << "," << c.oz;
  }
}

}  // namespace

namespace {

using app::TripField;

TEST(ValidateTrip, NormalisesTheFourWeightPairsInTheRecord) {
  // Starts with all weights at zero, which is why the bonus pounds need not be set: 0 lbs 16 oz
  // becomes 1 and 0.
  app::TripRecord rec = app::NewTripRecord("06-15-2024");
  rec.SetInt(TripField::LargestWeightLbs, 3);
  rec.SetInt(TripField::LargestWeightOz, 40);
  rec.SetInt(TripField::CatchWeightLbs, 2);
  rec.SetInt(TripField::CatchWeightOz, -3);
  rec.SetInt(TripField::BonusWeightOz, 16);
  // A minus on the pounds covers the ounces as well: 16 + 35 is 51 oz, so the result is -3 and -3.
  rec.SetInt(TripField::PenaltyWeightLbs, -1);
  rec.SetInt(TripField::PenaltyWeightOz, 35);
  rec.SetInt(TripField::WaterTemp, 150);  // a failing check still normalises first
  auto r = records::CheckTrip(rec);
  EXPECT_EQ(r.focusField, 5);
  EXPECT_EQ(rec.Int(TripField::LargestWeightLbs), 5);
  EXPECT_EQ(rec.Int(TripField::LargestWeightOz), 8);
  EXPECT_EQ(rec.Int(TripField::CatchWeightLbs), -2);
  EXPECT_EQ(rec.Int(TripField::CatchWeightOz), -3);
  EXPECT_EQ(rec.Int(TripField::BonusWeightLbs), 1);
  EXPECT_EQ(rec.Int(TripField::BonusWeightOz), 0);
  EXPECT_EQ(rec.Int(TripField::PenaltyWeightLbs), -3);
  EXPECT_EQ(rec.Int(TripField::PenaltyWeightOz), -3);
}

TEST(ValidateTrip, ReadsTheCheckedFieldsFromTheRecord) {
  app::TripRecord rec = app::NewTripRecord("06-15-2024");
  // A new record with only its date filled in passes, so the failures below come from the fields
  // set here.
  EXPECT_TRUE(records::CheckTrip(rec).ok);
  rec.SetSingle(TripField::Barometer, 29.92f);
  rec.SetInt(TripField::FishCaught, 12);
  rec.SetInt(TripField::NumberReleased, 13);
  auto r = records::CheckTrip(rec);
  EXPECT_EQ(r.focusField, 16);
  EXPECT_EQ(r.message, "Number Released can not exceed fish caught (0 - 12)");
  // The released count is still wrong, but the pH is field 6 and is checked before field 16, so
  // the focus moves there.
  rec.SetSingle(TripField::WaterPh, 14.5f);
  EXPECT_EQ(records::CheckTrip(rec).focusField, 6);
}

// The date is checked first, with the date test's message and the focus on
// the date; a bad date in a stored record is refused like any range failure.
TEST(ValidateTrip, ChecksTheTripDateFirst) {
  // The year is tested before the day and month: month 13 with a blank year is reported as a year
  // below 1583, whereas February 30 of 1583 gets past the year and fails as a date.
  struct Case {
    std::string date;
    std::string message;  // empty = passes
  } cases[] = {
      {"06-15-2024", ""},
      {"02-29-1992", ""},
      {"13-99-    ", "Date2Julian: Year is less than 1583"},  // "1399" typed into the mask
      {"02-29-1990", "02-29-1990 is an invalid Date!"},
      {"06-31-2024", "06-31-2024 is an invalid Date!"},
      {"06/15/2024", "06/15/2024 is an invalid Date!"},
      {"          ", "Date2Julian: Year is less than 1583"},
      {std::string(10, '\0'), "Date2Julian: Year is less than 1583"},  // never written
      {"01-05-1500", "Date2Julian: Year is less than 1583"},
      {"02-30-1583", "02-30-1583 is an invalid Date!"},  // silent in the date test
  };
  for (const auto& c : cases) {
    app::TripRecord rec = app::NewTripRecord("06-15-2024");
    rec.SetText(TripField::TripDate, c.date);
    rec.SetInt(TripField::WaterTemp, 150);  // the date's failure comes first
    auto r = records::CheckTrip(rec);
    if (c.message.empty()) {
      // With a good date the check goes on to the water temperature of 150, so focus 5 proves that
      // the date passed.
      EXPECT_EQ(r.focusField, 5) << c.date;
      continue;
    }
    EXPECT_FALSE(r.ok) << c.date;
    EXPECT_EQ(r.focusField, 1) << c.date;
    EXPECT_EQ(r.message, c.message) << c.date;
  }
}

}  // namespace

#include "support/screen_test.h"
#include "tui/screen_virtual.h"

namespace {

// The base fixture supplies the virtual screen, its scripted keys and its count of beeps.
class ValidateTripScreen : public testing_support::ScreenTest {};

TEST_F(ValidateTripScreen, ShowsTheMessageWithABeepAndNamesTheField) {
  app::TripRecord rec = app::NewTripRecord("06-15-2024");
  rec.SetInt(app::TripField::AirTemp, 116);
  int focus = 0;
  // No key scripted: the message box is still up when the script runs out.
  EXPECT_THROW(records::ValidateTrip(rec, focus), tui::screen::ScriptExhausted);
  EXPECT_NE(tui::virt::ScreenDump().find("Air Temp not within Limits (0 - 115\u00b0F)"),
            std::string::npos)
      << tui::virt::ScreenDump();
  EXPECT_EQ(tui::virt::Bells(), 1);

  // The exception left the message box standing and the beep counted, so the screen is set up
  // afresh before the second run.
  testing_support::ScreenTest::SetUp();
  // Queued before the call, because ValidateTrip waits for a key to close the box and would throw
  // again without one.
  tui::virt::Key(tui::virt::ENTER);
  EXPECT_FALSE(records::ValidateTrip(rec, focus));
  EXPECT_EQ(focus, 8);
  rec.SetInt(app::TripField::AirTemp, 115);
  // Cleared so that the check after the call shows that a passing trip leaves the focus at 0. The
  // scripted key is used up by then, so a message box would also throw here.
  focus = 0;
  EXPECT_TRUE(records::ValidateTrip(rec, focus));
  EXPECT_EQ(focus, 0);
}

TEST_F(ValidateTripScreen, ABadDateIsShownAndGetsTheFocus) {
  app::TripRecord rec = app::NewTripRecord("06-15-2024");
  rec.SetText(app::TripField::TripDate, "02-29-1990");
  int focus = 0;
  // As with the air temperature, the script holds no key, which keeps the box on the screen to be
  // read.
  EXPECT_THROW(records::ValidateTrip(rec, focus), tui::screen::ScriptExhausted);
  EXPECT_NE(tui::virt::ScreenDump().find("02-29-1990 is an invalid Date!"), std::string::npos)
      << tui::virt::ScreenDump();
  EXPECT_EQ(tui::virt::Bells(), 1);
  testing_support::ScreenTest::SetUp();
  tui::virt::Key(tui::virt::ENTER);
  EXPECT_FALSE(records::ValidateTrip(rec, focus));
  // The date is field 1, so the focus goes back to the top of the form.
  EXPECT_EQ(focus, 1);
}

}  // namespace
