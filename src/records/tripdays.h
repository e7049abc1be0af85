// The fished days of the current log for the month calendar, read in one
// block pass and kept until the log changes.
#pragma once

#include <string>
#include <string_view>

#include "app/tripdays.h"

namespace records {

// The days of the log at `path`, from the cache while the file is the same
// (same file, length and change times); otherwise read afresh. A missing log
// has no days; a trip whose date does not read as a real date is left out.
const app::TripDays& LogTripDays(const std::string& path);

// How many times a log has been read for its days in this run (for the
// tests and benchmarks of the cache).
long TripDaysPasses();

// The date of a trip's date text ("06-21-1990") as app::TripDay::Date; 0
// when it is no real date.
std::int32_t TripDayOf(std::string_view dateText);

}  // namespace records
