// Reading a whole trip log fast: its complete records in blocks of about
// 770 KB, so that a log of 50,000 trips takes some fifty reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace records {

// Calls `each` with every block of records (back to back, `count` of them)
// of the file as long as it was when opened; a partial record at the end is
// not read. False when the file cannot be opened or not read to that end
// (`each` has then seen the blocks before the failure).
bool ReadTripBlocks(
    const std::string& path,
    const std::function<void(const std::uint8_t* records, std::size_t count)>& each);

}  // namespace records
