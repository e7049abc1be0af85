// Cost of entering a trip under the virtual screen: a character typed into the
// middle of a nearly full comments box (the whole paragraph wraps again), one
// key through the comments box on the screen, the data entry form opened and
// left, and one trip appended to a log (written and pushed to the disk).
// Google Benchmark reports each case.
#include "records/dataentry.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/appstate.h"
#include "app/triprecord.h"
#include "measure.h"
#include "records/comments.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  namespace fs = std::filesystem;
  using namespace tui;
  virt::ResetToolkit();

  std::string words;
  while (words.size() < 420) words += "lunker ";
  records::TextBox full = records::OpenTextBox(words, 74, 6);
  Measure("insert into a nearly full comments box", [&] {
    records::TextBox b = full;
    b.row = 1;
    b.col = 3;
    records::EditKey(b, 'x');
  });

  app::TripRecord rec = app::NewTripRecord("06-15-2024");
  rec.SetComments(words);
  Measure("comments box: one key and PgDn", [&] {
    virt::Key('x');
    virt::ExtKey(virt::PGDN);
    int lastKey = 0;
    records::CommentsBox(rec, 0, lastKey);
  });

  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  app::AppState state;
  state.CurrentFile = (dir / "BENCH.DBF").string();
  state.TodayDate = "06-15-2024";
  state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
  state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  Measure("data entry form opened and left with Esc", [&] {
    virt::Key(virt::ESC);
    records::DataEntryForm(state);
  });
  Measure("a trip saved (PgDn, PgDn) and the form left", [&] {
    virt::ExtKey(virt::PGDN);
    virt::ExtKey(virt::PGDN);
    virt::Key(virt::ESC);
    records::DataEntryForm(state);
  });
  std::printf("log after the run: %ju bytes\n", std::uintmax_t(fs::file_size(state.CurrentFile)));
  fs::remove_all(dir);
}
