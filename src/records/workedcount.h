// The counting pass of "What worked": each trip's grouped fields and date
// tallied by their bytes as stored, so that a trip costs a few word loads and
// one probe a field; the report trims, folds and groups each distinct value
// once at the end. A big log is counted in ranges side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/triprecord.h"

namespace records::worked {

// The tallied fields: the grouped text fields in the report's order, then
// the trip date. Each is at most KEY_BYTES wide.
constexpr std::array<app::TripField, 6> TALLIED = {
    app::TripField::BestLure,        app::TripField::BestColor,         app::TripField::Species,
    app::TripField::WaterConditions, app::TripField::WeatherConditions, app::TripField::TripDate};
constexpr std::size_t KEY_BYTES = 24;

// The trips of one stored value: its bytes (zeros after them), and `first`,
// the number in the pass of the first trip that had it.
struct Tally {
  std::uint64_t key[3];
  std::int64_t trips, fish;
  std::uint64_t first;
};
// An open-addressing table of tallies; a slot without trips is free.
struct Tallies {
  std::vector<Tally> slots = std::vector<Tally>(256);
  std::size_t count = 0;
};

// What a pass over trips has counted.
struct Pass {
  std::array<Tallies, TALLIED.size()> tallies;
  std::int64_t trips = 0, fish = 0;
  std::uint64_t next = 0;  // the number of the next trip counted
};

// The value of a tally of field TALLIED[f]: its bytes as stored.
std::string_view ValueOf(const Tally& t, std::size_t f);

// Counts `count` records lying back to back.
void CountTrips(Pass& pass, const std::uint8_t* records, std::size_t count);

// Counts the log's whole records (with `places`, only those, as
// ReadTripBlocks reads them). `ranges` 0 counts a big log in as many ranges
// side by side as its size and the machine's cores make worth it; another
// number in that many (tests). The counts are exactly those of one pass in
// order. False as ReadTripBlocks: the pass then holds the trips before the
// first that could not be read. Out of memory is thrown as std::bad_alloc.
bool CountLog(const std::string& path, const std::vector<std::uint32_t>* places, unsigned ranges,
              Pass& pass);

}  // namespace records::worked
