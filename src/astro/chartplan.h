// Planning a trip from the Solar/Lunar chart: T lists the shown day's
// feeding periods as clock times, C writes the periods of the shown day and
// the next 29 to a calendar file (.ics) that a phone's calendar imports.
#pragma once

#include <cstdint>
#include <string>

#include "app/appstate.h"
#include "astro/feedingcalendar.h"

namespace astro {

constexpr int CALENDAR_FILE_HELP_TOPIC = 48;
constexpr int DAY_PERIODS_HELP_TOPIC = 49;
constexpr int CALENDAR_FILE_DAYS = 30;

// The spot of a location text: latitude from characters 33-38, longitude
// from 48-53 (0 without digits), region from 21-22, and the name (1-20) with
// its region as the events' place ("Chicago, IL").
FeedingPlace PlaceOfLocation(const std::string& locationText);

// The window of the day's primary and secondary periods of sun and moon,
// with the moon index and phase, until Esc (or Enter, or the right button).
void ShowDayPeriods(const app::AppState& tables, const std::string& locationText,
                    std::int32_t dayNumber);

// The file picker for the calendar file (".ics" added to a name without an
// extension; an existing file replaced only when the user says Yes), then
// the file of CALENDAR_FILE_DAYS days from dayNumber, and a message saying
// what was written or why nothing was.
void WriteCalendarFile(const app::AppState& tables, const std::string& locationText,
                       std::int32_t dayNumber);

}  // namespace astro
