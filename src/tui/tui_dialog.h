// Toolkit operations, dialog group (included by tui.h): the message box, the
// file picker and the file routines they stand on.
//
// File names are the bytes the file system holds (normally UTF-8); there are
// no drive letters and "/" separates directories. Patterns ("*.DBF",
// "TRIP?.*") match names regardless of case; a name keeps its real spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

using Attr = std::uint8_t;

// ---- message box (dialogbx) ----

// A modal box with a centred message and one to three buttons. An empty
// caption1 gives a single "OK" button; an empty caption2 drops caption3.
// row/col 0 centre the box. Returns the number (1..3) of the button chosen,
// 0 for Esc or the close box.
int MessageBox(int row, int col, Attr textAttr, Attr focusAttr, std::string_view message,
               std::string_view caption1 = {}, std::string_view hot1 = {},
               std::string_view caption2 = {}, std::string_view hot2 = {},
               std::string_view caption3 = {}, std::string_view hot3 = {});
// The same box starting with the focus, and so Enter, on button
// defaultButton (1..3; another number gives 1): a question that would replace
// or delete something starts on its "No".
int MessageBoxWithDefault(int defaultButton, int row, int col, Attr textAttr, Attr focusAttr,
                          std::string_view message, std::string_view caption1,
                          std::string_view hot1, std::string_view caption2 = {},
                          std::string_view hot2 = {}, std::string_view caption3 = {},
                          std::string_view hot3 = {});

// What the dialogs' Help buttons show: the application hands over its own
// help display (ShowHelpTopic); without one, Help does nothing.
using HelpHook = void (*)(int topic);
void SetDialogHelp(HelpHook hook);
void ShowDialogHelp(int topic);

// ---- file picker (popdir) ----

// Lets the user type or choose a file. `mask` holds a directory and a name
// pattern ("*.DBF", "/home/me/logs/*.dbf"); an empty directory means the
// current one, an empty pattern takes the name part of startPath. A mask
// without "*" or "?" is the answer at once. On a choice the mask becomes the
// full path of the chosen file and the result is true; on Cancel or Esc the
// mask is left as it was and the result is false.
bool FilePicker(int row, int col, Attr textAttr, Attr focusAttr, Attr listAttr,
                std::string_view startPath, std::string& mask, std::string_view title);

// Most entries the picker lists (the rest of a larger directory is not shown).
constexpr int PICKER_MAX_ENTRIES = 250;

// ---- file routines (dir, fnsplit, copyfile) ----

// The current directory, without a trailing "/" (except for "/" itself). The
// drive argument is accepted for the callers' sake and ignored: no drives.
std::string GetCurrentDir(std::string_view drive = {});
// There are no drives to change to: always succeeds (returns 0).
int SetDrive(std::string_view drive);

// Directory search. FindFirstFile takes a pattern ("dir/NAME*.DBF"; no
// directory = the current one) and returns the first matching regular file's
// name (without its directory) or "" when none; FindNextFile returns the next
// one, "" at the end. Names starting with "." are only found by patterns that
// start with "." themselves. A directory that cannot be read finds nothing.
std::string FindFirstFile(std::string_view pattern);
std::string FindNextFile();
// Whether a file name matches a DOS pattern: "?" one character, "*" any run,
// letters without regard to case; "NAME.*" also matches "NAME".
bool MatchPattern(std::string_view pattern, std::string_view name);

// File names on disk are UTF-8 and the screen holds code page 437: the name
// as the screen shows it ("?" for what it cannot show, as the file picker
// does), and a name typed on the screen as the file system spells it.
std::string FileNameText(std::string_view name);
std::string FileNameFromText(std::string_view typed);
// A file name or path shown in a fixed room of `width` characters: as it is
// when it fits, else its start, the mark "~" and its end, the end keeping the
// extension (and of a path the whole file name when there is room for it):
// "BASS_TOURNAMENT_NG24.DBF" in 18 gives "BASS_TOUR~NG24.DBF".
constexpr char SHORTENED_MARK = '~';
std::string FitName(std::string_view name, int width);

// The absolute form of a path, with "." and ".." resolved (by name: links are
// not followed). "" stays "".
std::string FullPathName(std::string_view path);

// Splits a path: drive (always empty: no drives), directory (up to the last
// "/", without it; "/" for a file in the root), name (up to the first "."
// after its first character) and extension (from that "." on, dot included:
// "a.b.c" gives "a" and ".b.c"). Trailing blanks are removed first; parts that
// are absent are empty.
void SplitPath(std::string_view path, std::string& drive, std::string& dir, std::string& name,
               std::string& ext);

// Copies source to target. The copy is written beside the target, flushed and
// renamed over it, so the target is either the old file or the whole copy.
// 0 when copied, -1 when the source cannot be read or the copy could not be
// written completely (the target is then left as it was).
int CopyFile(std::string_view source, std::string_view target);

// 0 when the file can be opened for reading, otherwise minus a DOS error
// code: 2 not found, 3 path not found, 4 too many open files, 5 access denied
// (also for a directory, a pipe or a device: anything but an ordinary file).
int FileExists(std::string_view name);

}  // namespace tui
