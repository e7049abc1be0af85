// "Find trips..." (Review menu): the panel of up to six conditions on the
// fields of a trip, and the trip list of the trips that meet them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "records/tripfilter.h"
#include "records/triplist.h"

namespace records {

constexpr int FIND_TRIPS_HELP_TOPIC = 76;

// The panel's record: per condition the field's label, the test's name, the
// value (or a range's From) and a range's To, then the buttons' value.
constexpr int PANEL_FIELD_WIDTH = 18;
constexpr int PANEL_TEST_WIDTH = 11;
constexpr int PANEL_VALUE_WIDTH = 24;
constexpr int PANEL_TO_WIDTH = 12;
constexpr int PANEL_ROW_BYTES =
    PANEL_FIELD_WIDTH + PANEL_TEST_WIDTH + PANEL_VALUE_WIDTH + PANEL_TO_WIDTH;
constexpr int PANEL_RECORD_SIZE = int(FILTER_CONDITIONS) * PANEL_ROW_BYTES + 2;
constexpr const char* NO_FIELD = "(none)";

// A panel record with no conditions.
std::vector<std::uint8_t> EmptyFindPanel();
// The conditions of the rows that name a field, in row order; `rows` gets
// the panel row (from 0) of each.
std::vector<FilterCondition> PanelConditions(const std::vector<std::uint8_t>& panel,
                                             std::vector<int>& rows);

// Runs the command: the panel (as it was last left in this run), then the
// list of the trips found, then the panel again, until the panel is left.
void FindTripsCommand(app::AppState& state, const TripListTools& tools);

}  // namespace records
