// The trip list: the trips found by Find trips (or every trip of the log),
// one line each in log order, in a scrolling window like the phone list,
// with column sets moved by Left and Right. From it: the quick view over the
// trips found (Enter), the chart of a trip's date (F10), and the catch
// summary (S), What worked (W), the printout (P) and the CSV export (E) of
// the trips found.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/showchart.h"
#include "app/triprecord.h"
#include "records/whatworked.h"

namespace records {

constexpr int TRIP_LIST_HELP_TOPIC = 77;
constexpr int TRIP_LIST_VIEWS = 7;
constexpr int TRIP_LIST_LINES = 20;      // trips on a page
constexpr int TRIP_LIST_WIDTH = 75;      // the window's inner width
constexpr int TRIP_LIST_PAGE_STEP = 19;  // PgUp / PgDn keep one trip of the page in sight

// What the layers above hand the list: the records printout of the trips at
// `places` and the printout of What worked (the print layer), the chart and
// the moon's age at the current location (the sun-and-moon layer).
struct TripListTools {
  std::function<void(const std::string& log, const std::vector<std::uint32_t>& places)>
      PrintRecords;
  std::function<void(const std::vector<std::string>&)> PrintWhatWorked;
  app::ShowChart ShowChart = nullptr;
  records::MoonAge MoonAge;
};

// The column header of a view, TRIP_LIST_WIDTH characters.
std::string TripListHeader(int view);
// The line of the trip with record number `number` in a view.
std::string TripListLine(long number, const app::TripRecord& rec, int view);

// Where the list stands: the first trip shown and the one selected (both
// indexes into the trips found), and the column set.
struct TripListView {
  long Top = 0;
  long Selected = 0;
  int View = 0;
};
// The view after a movement event (EV_UP, EV_PGDN, EV_LEFT ...) over `count`
// trips: the selection within the trips, the page within 0 .. count - 20,
// the selection always on the page.
TripListView MoveTripList(TripListView v, int event, long count);

// Runs the list over the trips at `places` of the current log (`total`
// trips in all) until Esc.
void TripList(const app::AppState& state, const std::vector<std::uint32_t>& places,
              std::int64_t total, const TripListTools& tools);

}  // namespace records
