// Cost of the window manager's common operations under the virtual screen:
// raising the bottom of ten stacked windows (an off-screen recomposition of
// all ten), printing a short text into the top window, one GetEvent pass for
// a key, and opening and closing a window. Google Benchmark reports each case.
#include <string>

#include "measure.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  using namespace tui;
  virt::ResetToolkit();
  for (int i = 0; i < 10; ++i) {
    int h = NewWindowHandle();
    DefineWindow(h, 20, 60, MakeAttr(15, i % 7 + 1), 1 + i % 4, 2, 0, 0);
    for (int r = 1; r <= 20; ++r)
      PrintAt(r, 1, MakeAttr(14, 1), "some text in row " + std::to_string(r));
    DisplayWindow(h, 1 + i, 1 + 2 * i, 20, 60);
  }
  Measure("raise the bottom of 10 windows (recompose)", [] { ShowWindow(WindowAtLevel(1)); });
  Measure("PrintAt of 11 characters into the top window",
          [] { PrintAt(5, 3, 0x1F, "hello world"); });
  Measure("GetEvent(0) pass for one key", [] {
    virt::Key('x');
    GetEvent(0);
  });
  Measure("open and close a 10 x 40 window", [] {
    OpenWindow(5, 5, 10, 40, 0x1F, 2, 2, 0);
    CloseTopWindow();
  });
  return 0;
}
