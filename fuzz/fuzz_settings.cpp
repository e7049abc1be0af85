// Feeds arbitrary bytes to the settings reader as the contents of
// DBFV18.OVL: it reads what the file holds and never more than the fields'
// widths.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/appstate.h"
#include "app/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::AppState state;
  app::ParseConfiguration(data, size, state);
  if (state.ModifyPassword.size() != std::size_t(app::CONFIG_PASSWORD_WIDTH) ||
      state.CurrentFile.size() > std::size_t(app::CONFIG_FILE_WIDTH) ||
      state.CurrentLocation.size() > std::size_t(app::CONFIG_LOCATION_WIDTH))
    __builtin_trap();
  return 0;
}
