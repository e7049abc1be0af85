// creelbox-solunar: the Solar/Lunar chart's figures for a shell or a script.
//
//   creelbox-solunar LAT LON_WEST [MM-DD-YYYY] [--days N] [--region XX] [--json | --ics]
//
// For each day from the date (today when none is given) it prints the texts
// the chart shows (sun and moon rise, set and length, phase, mean age, zone),
// both transits in hours, the moon index, and the primary and secondary
// feeding periods as clock times, from the same computation as the chart and
// the bar widths of the table file DBFV4.OVL. With --ics it writes the
// feeding periods as an iCalendar file instead.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/appstate.h"

namespace astro {

constexpr int SOLUNAR_MAX_DAYS = 3660;

// Runs the command on its arguments (without the program name). today is the
// date text used when none is given; tables holds the bar widths; nowSeconds
// (UTC, since 1970) stamps the events of --ics. Returns the exit status: 0,
// or 2 after the usage message on bad arguments.
int SolunarCommand(const std::vector<std::string>& args, const std::string& today,
                   const app::AppState& tables, std::ostream& out, std::ostream& err,
                   std::int64_t nowSeconds = 0);

// The usage text, ending in a line break.
std::string SolunarUsage();

}  // namespace astro
