// Feeds arbitrary text to the table file reader: it takes a valid table or
// says why not, and what it takes keeps every sort key inside the record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/appstate.h"
#include "app/tables.h"
#include "app/triprecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  app::AppState state;
  std::string error;
  if (!app::ParseTables(text, state, error)) return error.empty() ? (__builtin_trap(), 0) : 0;
  for (int key = 1; key <= 25; ++key) {
    const app::SortKey& k = state.SortKeyTable[std::size_t(key)];
    if (k.Offset < 0 || k.Length < 1 || k.Offset + k.Length > app::TRIP_RECORD_SIZE)
      __builtin_trap();
  }
  return 0;
}
