// Small dialogs and helpers that every command shares: the one-button
// message box, titles on a centred window's border, a key reader, the help
// shortcut, labelled values, the progress frame, closing every window, the
// file picker in its usual place, the quit confirmation with the program's
// shutdown, and the shell escape.
#pragma once

#include <string>
#include <string_view>

#include "tui/tui.h"

namespace app {

// The standard beep that goes with the application's error messages.
void Beep();

// A message with a single "OK" button, black on light grey, centred.
// Returns the button pressed: 1, or 0 for Esc.
int ShowMessage(std::string_view text);
// An error of the user's file or input: the beep, then the message.
void Complain(std::string_view text);

// What the user is told when another copy holds a file's lock.
constexpr std::string_view FILE_IN_USE_MESSAGE =
    "Another Creelbox is using this file. Nothing was changed.";

// Writes text on the top border (flags bit 0 clear) or the bottom border
// (bit 0 set) of a window `rows` high centred on the 25-row screen; with
// bit 1 set the text stands in cyan-on-blue "[ ]" brackets. Column 0 centres
// it (column 1 when it is too long). `columns` is accepted for the callers'
// sake and not used. Returns flags & 2.
int WindowTitle(int rows, int columns, int flags, int column, tui::Attr attr,
                std::string_view text);

// Waits for a key and returns it as one number (tui::KeyCode): a character
// code 1..255, or minus the scan code of an extended key
// (tui::ExtendedKeyCode(tui::scan::F1) == -59). Mouse actions are not seen.
int WaitKey();

// F1 in a command: ShowHelp(topic) from the program's screen and help
// library, then RunHelp until the user closes it.
void ShowHelpTopic(int topic);
// The library ShowHelpTopic reads; start-up passes AppState's HelpContext.
void SetHelpTopicLibrary(const tui::HelpContext& context);

// In the current window: the label in cyan on blue ending two columns before
// `column`, the value in yellow on blue at `column`.
void PrintLabelValue(int row, int column, std::string_view label, std::string_view value);

// In the current window: "Reading File, Please Wait . . ." two rows above
// `row`, and the 0%..100% scale of 32 cells on rows row..row + 2, for a
// progress bar drawn over the scale's middle row.
void DrawProgressFrame(int row);

// The bar of n half-cells drawn over the progress frame's scale (and the
// chart's feeding-time bars): a right half block, then (n - 1) / 2 full
// blocks, then a left half block when n is even. n = 0 gives the lone right
// half block.
std::string ProgressBarText(int n);

// Closes the window on top of the stack until none is open.
void CloseAllWindows();

// The file picker where every command opens it, with F1 there showing
// `helpTopic`; the help topic before it is back afterwards. As
// tui::FilePicker: true with `mask` the chosen file's path.
bool PickFile(std::string& mask, std::string_view title, int helpTopic);

// "Are you sure you want to quit?" with Yes and No. On Yes every window is
// closed, the mouse released and the screen cleared to light grey on black
// with the cursor shown at the top left; the caller then ends the program.
// Returns whether the user said Yes.
bool ConfirmQuit();

// Runs the user's shell ($SHELL, else /bin/sh) at a cleared bright-white-on-
// black screen with the terminal restored, until the user types exit, EXIT or
// Ctrl-D. The caller rebuilds its screen afterwards.
void ShellToDos();

}  // namespace app
