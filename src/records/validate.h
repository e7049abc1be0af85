// Range checks of a trip before it is written, shared by the data entry and
// edit forms, and the pounds/ounces normalisation shared with the summary.
#pragma once

#include <cstdint>
#include <string>

#include "app/triprecord.h"

namespace records {

// The values the range checks look at, as they stand in the record.
struct TripValues {
  std::int16_t WaterTemp = 0;
  float WaterPh = 0;
  std::int16_t AirTemp = 0;
  float Barometer = 0;
  std::int16_t Depth = 0;
  std::int16_t FishCaught = 0;
  std::int16_t NumberReleased = 0;
};

// Result of the checks: on failure the message to show (code page 437) and the
// form field (1 the date, 5, 6, 8, 9, 13, 15 or 16) that gets the focus back.
struct TripCheck {
  bool ok = true;
  int focusField = 0;
  std::string message;
};

// Runs the seven checks in their fixed order; the first failure wins. A zero
// value always passes, even for the barometer whose low bound is 28.5.
TripCheck CheckTripValues(const TripValues& v);

// The values of a record that the checks look at.
TripValues ValuesOf(const app::TripRecord& rec);

// Normalises the record's four weight pairs in place (largest fish, catch,
// bonus, penalty), then checks the trip date as the date test does (its
// message: "Date2Julian: Year is less than 1583" for a year before 1583,
// otherwise the date followed by " is an invalid Date!"), then runs the range
// checks.
TripCheck CheckTrip(app::TripRecord& rec);

// As CheckTrip, and on failure shows the message in a message box (with the
// beep); `focusField` then names the form field to go back to.
bool ValidateTrip(app::TripRecord& rec, int& focusField);

// The checks as a trip form runs them: the field being edited stored first,
// the weights shown as normalised, and a failed check said with its field
// given the focus.
bool ValidateOnForm(app::TripRecord& rec);

// Whether the trip on the form differs from `shown`, what is being typed in
// a field included.
bool FormChanged(const app::TripRecord& rec, const app::TripRecord& shown);

// Carries ounces above 15 into pounds and gives both parts one sign: a weight
// is negative when either part is. (1, 20) -> (2, 4); (2, -3) -> (-2, -3).
void NormaliseWeight(std::int16_t& lbs, std::int16_t& oz);

}  // namespace records
