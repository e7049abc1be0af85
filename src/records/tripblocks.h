// Reading a whole trip log fast: its complete records in blocks of about
// 770 KB, so that a log of 50,000 trips takes some fifty reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace records {

using TripBlockFn = std::function<void(const std::uint8_t* records, std::size_t count)>;

// Calls `each` with every block of records (back to back, `count` of them)
// of the file as long as it was when opened; a partial record at the end is
// not read. False when the file cannot be opened or not read to that end
// (`each` has then seen the blocks before the failure).
bool ReadTripBlocks(const std::string& path, const TripBlockFn& each);

// The same over only the records at `places` (record number - 1, ascending,
// as Find trips keeps them), handed on back to back in that order; with
// `places` null, every record. Places near each other are read together in
// one block, lone ones one by one. False as above, and when a place lies
// past the end of the file (it was cut short since the places were taken).
bool ReadTripBlocks(const std::string& path, const std::vector<std::uint32_t>* places,
                    const TripBlockFn& each);

}  // namespace records
