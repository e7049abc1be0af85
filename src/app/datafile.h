// Choosing and guarding the current trip-log file: the "new data file" panel,
// the file picker for an existing log, and the check every command makes
// before it works on the current file.
//
// Trip logs are named NAME.DBF; the extension is recognised in any case and a
// chosen path keeps its real spelling.
#pragma once

#include <string>

#include "tui/tui.h"

namespace app {

struct DataFileCheck {
  bool ok = false;
  std::string shortName;  // the name after the last "/", as the screen shows it
};

// With no file chosen: "You Must First Open or Create a New Data File". With
// mustExist, a missing file or one without a complete record: "Data File
// "NAME.DBF" Contains No Records! Use Enter A Record"; one that is there but
// cannot be read (no permission, not an ordinary file): "Filename "NAME.DBF"
// cannot be opened: <reason>". Each beeps and shows the message before
// returning not ok. Data entry passes mustExist = false.
DataFileCheck CheckDataFile(const std::string& fileName, bool mustExist);

// The "new data file" panel (topic 41 of the help library): the user types up to 8 characters and
// Enter sets currentFile to that name + ".DBF" in the current directory. The file itself is not
// made here. Esc or the right mouse button leave currentFile as it was.
void SelectNewDataFile(std::string& currentFile, const tui::HelpContext& help);

// The file picker over "*.DBF" in the current directory (help topic 73 while
// it is open). On return fileName is the full path of an existing .DBF file,
// or empty when the user left the picker without choosing one.
void OpenDataFile(std::string& fileName);

// The file name rules of the new-file panel, for the panel and its tests:
// the name part of a path (after the last "/", up to the first "." after it;
// empty when there is no "."), and whether a typed name names a drive or a
// directory or holds a wildcard.
std::string NamePart(const std::string& path);
bool HasDriveOrPath(const std::string& name);
bool HasWildcard(const std::string& name);
bool HasTripLogExtension(const std::string& path);

}  // namespace app
