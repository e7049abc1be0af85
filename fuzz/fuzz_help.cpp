// Feeds arbitrary bytes to the help reader as a screen and help library: the
// index walk, the record decoder and the loading into a window must stay
// inside the bytes and inside the window's virtual screen.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tui/helpfile.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = false;
  if (!started) {
    tui::virt::Reset();
    tui::InitWindowTables();
    tui::InitWindowManager();
    started = true;
  }
  const std::vector<std::uint8_t> file(data, data + size);
  tui::HelpContext context;
  for (int topic : {0, 1, 2, 40, 46, 1101, 65535}) {
    for (int mode : {1, 2}) {
      context.Mode = mode;
      tui::detail::HelpTopicRecord record;
      const int handle = tui::detail::LoadHelpFrom(file, topic, context, record);
      if (handle == 0) continue;
      tui::DisplayWindow(handle, record.top, record.left, record.height, record.width);
      tui::CloseWindow(handle);
    }
  }
  // The same bytes as the record of a one-file-per-topic library.
  context.OneFilePerTopic = 1;
  tui::detail::HelpTopicRecord record;
  if (const int handle = tui::detail::LoadHelpFrom(file, 7, context, record))
    tui::CloseWindow(handle);
  return 0;
}
