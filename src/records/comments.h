// The comments editor: a six-line word-wrapping box under the trip fields.
// The comments are kept as one paragraph (words separated by single blanks)
// and wrapped again whenever they are shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/triprecord.h"
#include "tui/tui_keys.h"

namespace records {

// The editor's keys as app::WaitKey gives them (tui::KeyCode): a character
// code 1..255, or minus an extended key's scan code.
constexpr int KEY_ESC = tui::key::ESC;
constexpr int KEY_PGUP = tui::ExtendedKeyCode(tui::scan::PGUP);
constexpr int KEY_PGDN = tui::ExtendedKeyCode(tui::scan::PGDN);
constexpr int KEY_F1 = tui::ExtendedKeyCode(tui::scan::F1);
constexpr int KEY_HOME = tui::ExtendedKeyCode(tui::scan::HOME),
              KEY_UP = tui::ExtendedKeyCode(tui::scan::UP),
              KEY_LEFT = tui::ExtendedKeyCode(tui::scan::LEFT),
              KEY_RIGHT = tui::ExtendedKeyCode(tui::scan::RIGHT),
              KEY_END = tui::ExtendedKeyCode(tui::scan::END),
              KEY_DOWN = tui::ExtendedKeyCode(tui::scan::DOWN),
              KEY_INSERT = tui::ExtendedKeyCode(tui::scan::INS),
              KEY_DELETE = tui::ExtendedKeyCode(tui::scan::DEL),
              KEY_CTRL_LEFT = tui::ExtendedKeyCode(tui::scan::CTRL_LEFT),
              KEY_CTRL_RIGHT = tui::ExtendedKeyCode(tui::scan::CTRL_RIGHT);
constexpr int KEY_BACKSPACE = tui::key::BACKSPACE, KEY_ENTER = tui::key::ENTER,
              KEY_CTRL_Q = tui::key::Ctrl('Q'), KEY_CTRL_Y = tui::key::Ctrl('Y');

// Tracks the cursor through a re-wrap.
constexpr char REFLOW_MARKER = '\xFF';

// Help topic of the editor's keys.
constexpr int COMMENTS_HELP_TOPIC = 74;

// Splits one line of `width` characters off `text` at the last blank that
// fits (a word longer than the line is cut); the line replaces `text`, blank
// padded to `width`, and what follows goes to `rest` without trailing blanks.
void WrapLine(std::string& text, std::string& rest, int width);

// Inserts `ch` at (row, col) (1-based) of `lines`; when the line has no room
// the lines from `row` down are wrapped again as one paragraph, text that no
// longer fits after the last line being dropped. The cursor ends just after
// the inserted character, or at the end of the last line when it was dropped.
void InsertWithReflow(std::vector<std::string>& lines, char ch, int& row, int& col, int width,
                      int lineCount);

// True when InsertWithReflow at (row, col) would push text off the last line.
bool InsertWouldDropText(const std::vector<std::string>& lines, int row, int col, int width,
                         int lineCount);

// The editor's state while it runs.
struct TextBox {
  int width = 74;
  int count = 6;
  std::vector<std::string> lines;  // `count` lines of exactly `width` characters
  int row = 1;                     // 1..count
  int col = 1;                     // 1..width + 1
  bool insert = true;
  bool ctrlQ = false;
};

// A stored text shown in a box: leading and trailing blanks removed, wrapped
// into the lines; text beyond the last line is not shown.
TextBox OpenTextBox(const std::string& text, int width, int count);
// The box's text in stored form: single blanks between words, none around.
std::string TextBoxText(const TextBox& box);

// What a key asks of the screen besides redrawing the lines.
enum class KeySound { None, Beep, ErrorTone };
struct KeyResult {
  KeySound sound = KeySound::None;
  bool help = false;  // show the editor's key help
  bool done = false;  // Esc, PgUp or PgDn ended editing
};
// Applies one key to the box.
KeyResult EditKey(TextBox& box, int key);

// The comments' colour while they are typed: bright white on blue.
constexpr std::uint8_t COMMENTS_TEXT_ATTR = 0x1F;

// Shows `text` in the box from (top, left) to (bottom, right), screen
// coordinates, whose frame the caller has drawn. mode -1 shows it and returns
// at once (lastKey unchanged); mode 0 edits it until Esc, PgUp or PgDn, whose
// code is left in lastKey. Returns the text in stored form.
std::string EditTextBox(const std::string& text, int top, int left, int bottom, int right,
                        int& lastKey, int mode, std::uint8_t textAttr = COMMENTS_TEXT_ATTR);

// The comments box of the trip forms, in screen rows and columns; its frame is
// part of the form's picture.
constexpr int COMMENTS_TOP = 15, COMMENTS_LEFT = 2, COMMENTS_BOTTOM = 22, COMMENTS_RIGHT = 79;

// Shows (mode -1) or edits (mode 0) the record's Comments in the comments box
// and writes them back in stored form, blank padded, in both modes: merely
// showing a record tidies its comments in the working buffer. The read-only
// quick view shows them in its own colour.
void CommentsBox(app::TripRecord& rec, int mode, int& lastKey,
                 std::uint8_t textAttr = COMMENTS_TEXT_ATTR);

}  // namespace records
