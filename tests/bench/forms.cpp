// Cost of the form manager and the dialogs under the virtual screen: a key
// typed into a field of a 28-field form, Tab to the next field, a message box
// opened and answered, and the file picker listing a directory of 300 files
// and cancelled. Google Benchmark reports each case.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "measure.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  using namespace tui;
  namespace fs = std::filesystem;
  virt::ResetToolkit();
  OpenWindow(1, 1, 25, 80, 0x1B, 2, 0, 0);
  std::array<std::uint8_t, 770> record{};
  BindFormBuffer(CurrentWindow(), record);
  for (int i = 1; i <= 28; ++i)
    CreateField(i, (i - 1) % 13 + 1, 2 + ((i - 1) / 13) * 26, 20, 0, 0x30, 0x2F, ' ', 0,
                i % 3 == 0 ? TYPE_INT16 : TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  Measure("GetEvent(0) pass for a key typed into a field", [] {
    virt::Key('x');
    GetEvent(0);
  });
  Measure("GetEvent(0) pass for Tab to the next field", [] {
    virt::Key(virt::TAB);
    GetEvent(0);
  });
  CloseWindow(CurrentWindow());
  Measure("message box opened and answered by Enter", [] {
    virt::Key(virt::ENTER);
    MessageBox(0, 0, 0x70, 0x7F, "Are you sure you want to delete this record?", "Cancel", "C",
               "Yes", "Y");
  });
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (int i = 1; i <= 300; ++i) std::ofstream(dir / ("TRIP" + std::to_string(i) + ".DBF")) << "x";
  Measure("file picker over 300 files, cancelled", [&] {
    std::string mask = (dir / "*.DBF").string();
    virt::Key(virt::ESC);
    FilePicker(0, 0, 0x13, 0x13, 0x3F, "", mask, "[ File Directory ]");
  });
  fs::remove_all(dir);
  return 0;
}
