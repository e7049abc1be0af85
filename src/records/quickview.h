// "Quick File View" (menu choice 202): the trips of the current log paged on
// the full-screen trip form, read-only, with the Solar/Lunar chart of the
// trip's date on F10.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/appstate.h"
#include "app/showchart.h"

namespace records {

constexpr int QUICK_VIEW_HELP_TOPIC = 63;

// Runs the view on state.CurrentFile until Esc. Nothing is written, and
// nothing in the state changes: F10 runs showChart on a copy of the location.
void QuickFileView(const app::AppState& state, app::ShowChart showChart);

// The same view opening on trip `record` (from 1), as the month calendar
// opens it on a day's first trip; a number past the end opens on the last.
void QuickFileViewAt(const app::AppState& state, app::ShowChart showChart, long record);

// The view over the trips at `places` of the current log (record number - 1,
// ascending, as Find trips keeps them), opening on places[start]: paging
// moves through those trips only, wrapping round at both ends. The border
// shows the trip's record number in the log and its place among them.
void QuickFileView(const app::AppState& state, app::ShowChart showChart,
                   const std::vector<std::uint32_t>& places, std::size_t start);

}  // namespace records
