// The small date-entry window that the Solar/Lunar chart and the calendar
// open on Del: one "99-99-9999" field over the prompt of help topic 34.
#pragma once

#include <string>

#include "tui/tui.h"

namespace astro {

constexpr int DATE_ENTRY_TOPIC = 34;

// Lets the user type a date into the window of topic 34 of `help`. Enter on
// a valid date closes the window and puts the typed text in dateText; an
// invalid one is refused with its message and stays for correction. Esc or
// the right mouse button leave dateText as it was, whatever was typed.
void DateEntryDialog(std::string& dateText, const tui::HelpContext& help);

}  // namespace astro
