#include "records/validate.h"

#include <cmath>
#include <cstdlib>

#include "app/dates.h"
#include "app/dialogs.h"
#include "tui/tui.h"

namespace records {
namespace {

// The number text of an integer: its digits with a leading blank when it is
// not negative, as the messages show it.
std::string NumberText(int n) { return (n >= 0 ? " " : "") + std::to_string(n); }

bool OutOfRange(int value, int low, int high) {
  return value != 0 && (value < low || value > high);
}

// A stored real that is not a number (a damaged record) is never in range.
bool OutOfRange(float value, float low, float high) {
  if (!std::isfinite(value)) return true;
  return value != 0.0f && (value < low || value > high);
}

TripCheck Fail(int field, std::string message) { return {false, field, std::move(message)}; }

}  // namespace

TripCheck CheckTripValues(const TripValues& v) {
  if (OutOfRange(v.WaterTemp, 0, 99))
    return Fail(5,
                "Water Temp Not within Limits (0-99\xF8"
                "F)");
  if (OutOfRange(v.WaterPh, 0.0f, 14.0f)) return Fail(6, "WaterPh Not within Limits (0-14)");
  if (OutOfRange(v.AirTemp, 0, 115))
    return Fail(8,
                "Air Temp not within Limits (0 - 115\xF8"
                "F)");
  if (OutOfRange(v.Barometer, 28.5f, 31.5f))
    return Fail(9, "Barometer not within Limits (28.5 - 31.5 in.)");
  if (OutOfRange(v.Depth, 0, 500)) return Fail(13, "Depth not within Limits (0 - 500 ft.)");
  if (OutOfRange(v.FishCaught, 0, 999)) return Fail(15, "Fish Caught not within Limits (0 - 999)");
  if (OutOfRange(v.NumberReleased, 0, v.FishCaught))
    return Fail(16,
                "Number Released can not exceed fish caught (0 -" + NumberText(v.FishCaught) + ")");
  return {};
}

TripValues ValuesOf(const app::TripRecord& rec) {
  using app::TripField;
  TripValues v;
  v.WaterTemp = rec.Int(TripField::WaterTemp);
  v.WaterPh = rec.Single(TripField::WaterPh);
  v.AirTemp = rec.Int(TripField::AirTemp);
  v.Barometer = rec.Single(TripField::Barometer);
  v.Depth = rec.Int(TripField::Depth);
  v.FishCaught = rec.Int(TripField::FishCaught);
  v.NumberReleased = rec.Int(TripField::NumberReleased);
  return v;
}

TripCheck CheckTrip(app::TripRecord& rec) {
  using app::TripField;
  const TripField pairs[4][2] = {
      {TripField::LargestWeightLbs, TripField::LargestWeightOz},
      {TripField::CatchWeightLbs, TripField::CatchWeightOz},
      {TripField::BonusWeightLbs, TripField::BonusWeightOz},
      {TripField::PenaltyWeightLbs, TripField::PenaltyWeightOz},
  };
  for (const auto& pair : pairs) {
    std::int16_t lbs = rec.Int(pair[0]), oz = rec.Int(pair[1]);
    NormaliseWeight(lbs, oz);
    rec.SetInt(pair[0], lbs);
    rec.SetInt(pair[1], oz);
  }
  // The date first, with the date test's own message. An invalid date of
  // the year 1583 has none there; here it gets the invalid-date message, so
  // the record is never refused without a word.
  std::string date = rec.Text(TripField::TripDate);
  app::DateCheck dateCheck = app::CheckDate(date);
  if (!dateCheck.valid) {
    if (dateCheck.yearTooLow) return Fail(1, app::YEAR_TOO_LOW_MESSAGE);
    return Fail(1, date + app::INVALID_DATE_SUFFIX);
  }
  return CheckTripValues(ValuesOf(rec));
}

bool ValidateTrip(app::TripRecord& rec, int& focusField) {
  TripCheck check = CheckTrip(rec);
  if (!check.ok) {
    app::Beep();
    app::ShowMessage(check.message);
    focusField = check.focusField;
  }
  return check.ok;
}

bool ValidateOnForm(app::TripRecord& rec) {
  tui::GoToField(1);  // stores the field being edited
  int focus = 0;
  bool valid = ValidateTrip(rec, focus);
  tui::RefreshForm();  // shows the weights as normalised
  if (!valid) tui::GoToField(focus);
  return valid;
}

bool FormChanged(const app::TripRecord& rec, const app::TripRecord& shown) {
  tui::GoToField(tui::CurrentFormObject());  // stores the field being edited
  return rec.Bytes != shown.Bytes;
}

void NormaliseWeight(std::int16_t& lbs, std::int16_t& oz) {
  // Work in int: |-32768| does not fit 16 bits.
  int c = std::abs(int(oz));
  int d = std::abs(int(lbs));
  if (c >= 16) {
    d += c / 16;
    c %= 16;
  }
  // A carry past the largest storable weight keeps the largest pound count
  // rather than wrapping round to a negative weight.
  if (d > 32767) d = 32767;
  bool negative = oz < 0 || lbs < 0;
  lbs = std::int16_t(negative ? -d : d);
  oz = std::int16_t(negative ? -c : c);
}

}  // namespace records
