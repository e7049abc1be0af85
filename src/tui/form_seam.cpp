// Stand-in for the form manager: no window has form objects.
#include "seams.h"

namespace tui::detail {
bool WindowHasForm(int) { return false; }
int FormKey(const KeyInfo&) { return 1; }
int FormPress(int, int, int) { return 0; }
int FormRelease(int, int, int) { return 0; }
void FormWindowClosed(int) {}
}  // namespace tui::detail
