// "File Summary" (menu choice 201): the totals, averages and maxima of a
// trip-log file, computed in one pass by ComputeSummary and shared with the
// printed summary sheet.
//
// Totals are summed in 64-bit integers: the record fields are 16-bit, but a
// log of a few thousand trips already holds more fish, pounds or points than
// 16 bits can count, and a total must never wrap round to a negative number.
// Weights are summed as signed ounces (a pair is negative when either part
// is, as NormaliseWeight reads it) and split into pounds and ounces once at
// the end, so trips of both signs (penalties typed as negative or positive)
// add up to the true weight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace records {

struct SummaryTotals {
  std::int64_t TripCount = 0;  // complete records: file length / 770
  std::int64_t TotalFish = 0;
  float AvgFishPerTrip = 0;
  std::int64_t AvgFishWeightLbs = 0;
  float AvgFishWeightOz = 0;
  std::int64_t MaxWeightLbs = 0, MaxWeightOz = 0;  // the heaviest largest fish
  float MaxSize = 0;                               // the greatest largest-fish size
  std::int64_t AvgLargestLbs = 0;
  float AvgLargestOz = 0;  // mean largest-fish weight over the trips that have one
  float AvgSize = 0;       // mean size over the trips with a size above 0
  std::int64_t TotalCatchLbs = 0, TotalCatchOz = 0;
  std::int64_t TotalPlacePoints = 0;
  std::int64_t TotalBonusLbs = 0, TotalBonusOz = 0;
  std::int64_t TotalBonusPoints = 0;
  std::int64_t TotalPenaltyLbs = 0, TotalPenaltyOz = 0;
  std::int64_t TotalPenaltyPoints = 0;
  std::int64_t NetWeightLbs = 0, NetWeightOz = 0;  // catch + bonus - penalty
  std::int64_t NetPoints = 0;                      // place + bonus - penalty points
  // The file could not be opened or read to its end (it shrank or failed
  // meanwhile); the totals then cover only the records read.
  bool ReadError = false;
};

// Reads records 1 to TripCount of the file once, in large blocks, and totals
// them. The caller has checked that the file holds a record.
SummaryTotals ComputeSummary(const std::string& fileName);
// The same over the trips at `places` (record number - 1, ascending, as
// Find trips keeps them); TripCount is then the number of those trips read.
SummaryTotals ComputeSummary(const std::string& fileName, const std::vector<std::uint32_t>* places);

// The number text of a value (" 2.333333", " .75", "-1.5") cut two characters
// after its decimal point, without rounding: " 2.33", " .75", " 4", " 0". An
// exponent stays: " 1.23E+07".
std::string TwoDecimals(float value);

// A whole number's text: its digits with a leading blank when it is not
// negative, "-" when it is (" 12", "-3"), for totals of any size.
std::string IntegerText(std::int64_t value);

// Carries the whole pounds of a fractional ounce value into the pounds; both
// parts take one sign, negative when either was: (0, 31.7) -> (1, 15.7),
// (0, 40) -> (2, 8).
void SplitOunces(std::int64_t& pounds, float& ounces);

// Carries ounces of 16 and more into the pounds and gives both parts one sign,
// as NormaliseWeight does, for wide totals: (0, -20) -> (-1, -4).
void NormaliseTotal(std::int64_t& pounds, std::int64_t& ounces);

// Runs the command on the current file: the "Creelbox File Summary" window
// until a key is pressed.
void FileSummary(const std::string& currentFile);

// The summary window of `totals` for the file `shortName` (the trips found
// in it when `found` says so) until a key is pressed.
void ShowSummaryWindow(const SummaryTotals& totals, const std::string& shortName,
                       const std::string& found = {});

}  // namespace records
