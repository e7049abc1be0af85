// What the directory's commands tell the user when its file cannot be used.
#pragma once

#include <string>

#include "app/dialogs.h"
#include "phonebook/phonefile.h"

namespace phonebook {

// The name of the file as the user knows it: the part after the last "/".
std::string ShortName(const std::string& path);

using app::Complain;

// Tells the user why the file could not be opened: no records (a missing
// file), another Creelbox holding it, or the system's reason. Returns
// whether it was opened.
bool Opened(OpenResult result, const std::string& path, const std::string& error);

// Before a command changes the directory: bytes after its last whole entry
// are kept beside it, and the user is told where. False (nothing may be
// changed) when they cannot be kept.
bool KeepStrayBytes(const DirectoryFile& file, const std::string& path);

// "Entry not saved: cannot write "DBFV3.OVL" (No space left on device)".
std::string CannotWrite(const std::string& what, const std::string& path,
                        const tui::FileStatus& status);

}  // namespace phonebook
