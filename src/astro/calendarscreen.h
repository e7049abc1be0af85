// The month calendar screen: a month at a time, stepped by month and year
// with keys or clicks on the key lines, back to the starting month with
// Home, and a typed date with Del. The days of the month on which the
// current log holds a trip are marked, the month's trips and fish stand on
// the calendar's frame, and Enter on a marked day opens its first trip.
#pragma once

#include <functional>
#include <string>

#include "app/tripdays.h"
#include "tui/tui.h"

namespace astro {

// The current log's fished days and how to show one of its trips, handed in
// by the top of the program (the trip screens are no part of this one).
struct CalendarTrips {
  const app::TripDays* Days = nullptr;  // null: no log chosen, nothing marked
  std::function<void(long record)> OpenTrip;
};

// Runs the screen from the month of dateText, which changes only through the
// date dialog (Del). help is the library of the date dialog's prompt.
void CalendarScreen(std::string& dateText, const tui::HelpContext& help,
                    const CalendarTrips& trips = {});

}  // namespace astro
