// "Quick File View" (menu choice 202): the trips of the current log paged on
// the full-screen trip form, read-only, with the Solar/Lunar chart of the
// trip's date on F10.
#pragma once

#include "app/appstate.h"
#include "app/showchart.h"

namespace records {

constexpr int QUICK_VIEW_HELP_TOPIC = 63;

// Runs the view on state.CurrentFile until Esc. Nothing is written, and
// nothing in the state changes: F10 runs showChart on a copy of the location.
void QuickFileView(const app::AppState& state, app::ShowChart showChart);

}  // namespace records
