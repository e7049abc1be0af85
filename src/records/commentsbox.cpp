// The comments editor on the screen: the box's lines are written straight to
// the screen inside the frame that the form's picture draws, and keys are
// read directly, so the form's own field editor never sees them.
#include "app/dialogs.h"
#include "records/comments.h"
#include "tui/tui.h"

namespace records {
namespace {

// One clock tick of the PC's timer.
constexpr int TICK_MS = 55;
constexpr int ERROR_TONE_HZ = 999;
// The tone holds the editor for its length. A key held down repeats faster
// than that, and the terminal keeps every repeat (a PC kept fifteen), so
// repeats that are already waiting while a tone has just sounded stay quiet.
constexpr long QUIET_AFTER_TONE_MS = 250;

void DrawLines(const TextBox& box, int top, int left, tui::Attr attr) {
  for (int i = 0; i < box.count; ++i)
    tui::PrintScreen(top + 1 + i, left + 2, attr, box.lines[std::size_t(i)]);
}

}  // namespace

std::string EditTextBox(const std::string& text, int top, int left, int bottom, int right,
                        int& lastKey, int mode, std::uint8_t textAttr) {
  // The cursor is put back where the form had it.
  int savedRow = tui::CursorRow(), savedCol = tui::CursorCol();
  TextBox box = OpenTextBox(text, right - left - 3, bottom - top - 1);
  tui::HideCursor();
  DrawLines(box, top, left, textAttr);
  if (mode == 0) {
    // The keys are the editor's: no form field looks as if it had them.
    tui::ShowFormFocus(false);
    long lastToneMs = -QUIET_AFTER_TONE_MS;
    for (;;) {
      DrawLines(box, top, left, textAttr);
      tui::SetCursorPosition(top + box.row, left + 2 + box.col - 1);
      tui::ShowCursorShape(!box.insert);
      int key = app::WaitKey();
      lastKey = key;
      KeyResult result = EditKey(box, key);
      if (result.sound == KeySound::Beep) tui::Beep();
      if (result.sound == KeySound::ErrorTone) {
        long now = tui::MilliSeconds();
        if (!tui::KeyWaiting() || now - lastToneMs >= QUIET_AFTER_TONE_MS) {
          tui::Tone(ERROR_TONE_HZ, TICK_MS);
          lastToneMs = tui::MilliSeconds();
        }
      }
      if (result.help) app::ShowHelpTopic(COMMENTS_HELP_TOPIC);
      if (result.done) break;
    }
    DrawLines(box, top, left, textAttr);
    tui::ShowFormFocus(true);
  }
  tui::SetCursorPosition(savedRow, savedCol);
  tui::ShowCursor(true);
  return TextBoxText(box);
}

void CommentsBox(app::TripRecord& rec, int mode, int& lastKey, std::uint8_t textAttr) {
  std::string text = EditTextBox(rec.Comments(), COMMENTS_TOP, COMMENTS_LEFT, COMMENTS_BOTTOM,
                                 COMMENTS_RIGHT, lastKey, mode, textAttr);
  rec.SetComments(text);
}

}  // namespace records
