// The days of a trip log on which the angler fished: for each date that
// trips carry, the first of them, how many there are and the fish they
// caught. The month calendar marks these days; the trip records fill them in
// one pass over the log.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

struct TripDay {
  std::int32_t Date = 0;  // year * 10000 + month * 100 + day
  long FirstRecord = 0;   // the record number (from 1) of the day's first trip
  long Trips = 0;
  long Fish = 0;  // the fish caught on the day's trips
};

struct TripDays {
  // False when a log is named but could not be read to its end: the days
  // are then unknown, not "none".
  bool Readable = true;
  std::vector<TripDay> Days;  // by date, each date once
};

constexpr std::int32_t TripDayDate(int month, int day, int year) {
  return year * 10000 + month * 100 + day;
}

}  // namespace app
