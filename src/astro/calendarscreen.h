// The month calendar screen: a month at a time, stepped by month and year
// with keys or clicks on the key lines, back to the starting month with
// Home, and a typed date with Del.
#pragma once

#include <string>

#include "tui/tui.h"

namespace astro {

// Runs the screen from the month of dateText, which changes only through the
// date dialog (Del). help is the library of the date dialog's prompt.
void CalendarScreen(std::string& dateText, const tui::HelpContext& help);

}  // namespace astro
