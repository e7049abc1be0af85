// Cost of the guides and the location list under the virtual screen: a
// 4,096-line document opened (first pass, progress window, first page) and
// left, beside reading the same file with plain read() as cat does; the
// built location list (about 5,000 places) loaded, and the fishing-spot list
// opened, moved and left; and the bytes the terminal backend sends when the
// viewer scrolls by one line.
//   build-tests/bin/bench_guides
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appstate.h"
#include "astro/location.h"
#include "measure.h"
#include "records/viewer.h"
#include "terminal_bytes.h"
#include "tui/screen.h"
#include "tui/screen_term_output.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace fs = std::filesystem;
namespace screen = tui::screen;

void Fresh() { tui::virt::ResetToolkit(); }

// A guide-like document: lines of 40 to 78 characters, CR LF.
std::string Document(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    std::string line = "Line " + std::to_string(i) + ": fish the windward bank at dawn";
    line.resize(std::size_t(40 + i % 39), '.');
    text += line + "\r\n";
  }
  return text;
}

tui::term::TerminalState terminal;
void Send(const char* what) { SendToTerminal(what, terminal); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string doc = (dir / "GUIDE.OVL").string();
  std::ofstream(doc, std::ios::binary) << Document(4096);
  Fresh();

  Measure("cat: read the 4,096-line document", [&] { CatFile(doc); });
  Measure("viewer: 4,096-line document opened and left", [&] {
    tui::virt::Key(tui::virt::ESC);
    records::ViewDocumentFile(doc, "GUIDE.OVL");
  });

  const std::string places = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
  Measure("cat: read the location list", [&] { CatFile(places); });
  std::vector<std::string> list;
  Measure("location list loaded (progress window)", [&] { astro::LoadLocationList(places, list); });
  std::printf("%zu places\n", list.size());
  app::AppState state;
  state.LocationFile = places;
  Measure("fishing-spot list opened and left", [&] {
    tui::virt::Key(tui::virt::ESC);
    astro::ChooseLocation(state);
  });
  Measure("fishing-spot list opened, End, PgUp x 3, \"chi\", left", [&] {
    tui::virt::ExtKey(tui::virt::END);
    for (int i = 0; i < 3; ++i) tui::virt::ExtKey(tui::virt::PGUP);
    tui::virt::Text("chi");
    tui::virt::Key(tui::virt::ESC);
    astro::ChooseLocation(state);
  });

  // One line scrolled: the page at line 100, then at line 101.
  for (int downs : {99, 100}) {
    Fresh();
    for (int i = 0; i < downs; ++i) tui::virt::ExtKey(tui::virt::DOWN);
    try {
      records::ViewDocumentFile(doc, "GUIDE.OVL");
    } catch (const screen::ScriptExhausted&) {
    }
    Send(downs == 99 ? "viewer: page at line 100 (first frame)"
                     : "viewer: Down, one line scrolled");
  }
  // The same in a shipped guide, whose lines differ more from row to row.
  const std::string guide = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV6.OVL";
  terminal = tui::term::TerminalState{};
  for (int downs : {0, 1}) {
    Fresh();
    for (int i = 0; i < downs; ++i) tui::virt::ExtKey(tui::virt::DOWN);
    try {
      records::ViewDocumentFile(guide, "DBFV6.OVL");
    } catch (const screen::ScriptExhausted&) {
    }
    Send(downs == 0 ? "getting started guide (first frame)" : "getting started guide: Down");
  }
  fs::remove_all(dir);
  return 0;
}
