// The help shortcut of the commands: their F1 shows a topic of the library
// that start-up named.
#include "app/dialogs.h"
#include "app/resources.h"

namespace app {
namespace {

// Until start-up names it, the library is looked for where resources live.
tui::HelpContext& Library() {
  static tui::HelpContext context = [] {
    tui::HelpContext c;
    c.FileName = FindResource(c.FileName);
    return c;
  }();
  return context;
}

}  // namespace

void SetHelpTopicLibrary(const tui::HelpContext& context) { Library() = context; }

void ShowHelpTopic(int topic) {
  tui::ShowHelp(topic, Library());
  tui::RunHelp();
}

}  // namespace app
