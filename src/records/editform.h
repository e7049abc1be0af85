// "Edit or delete trips" (menu choice 102): the trips of the current log one
// at a time in the trip form, behind the modify password. Paging writes the
// record back; F5 deletes it; F10 shows the Solar/Lunar chart of its date.
#pragma once

#include "app/appstate.h"
#include "app/showchart.h"

namespace records {

constexpr int EDIT_FORM_HELP_TOPIC = 59;

// Runs the command on state.CurrentFile; F10 runs showChart on a copy of
// state.CurrentLocation.
// The password dialog may count a failure in state.PasswordFailures; a delete
// sorts the log by key 1 in state.SortChoice's order.
void EditModifyForm(app::AppState& state, app::ShowChart showChart);

}  // namespace records
