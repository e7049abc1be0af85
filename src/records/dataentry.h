// "Data Entry Form" (menu choice 101): new trips appended to the current
// trip-log file, one full-screen form per trip, then its comments.
#pragma once

#include "app/appstate.h"

namespace records {

constexpr int TRIP_FORM_SCREEN = 75;   // the form's picture in the screen library
constexpr int TRIP_FORM_RESOURCE = 4;  // its fields in the resource file
constexpr int DATA_ENTRY_HELP_TOPIC = 58;

// "Save this trip?" with Yes, No and Cancel, asked before a trip form that
// holds something typed since it was shown or saved is left.
enum class SaveAnswer { Save, Leave, Stay };
SaveAnswer AskSaveTrip();

// Runs the command on state.CurrentFile with state.TodayDate as the date of
// each new trip. Returns when the user leaves the form.
void DataEntryForm(const app::AppState& state);

}  // namespace records
