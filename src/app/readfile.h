// What the user is told about a read-only file that Creelbox reads by a
// fixed name (the documents, the location list) and could not open. The
// files themselves are opened with tui::OpenFile, which refuses a
// pipe, a directory or a device without waiting on it.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The message for a resource file `name` (a short name such as "DBFV2.OVL")
// that could not be opened at `path`: where it was looked for when it is
// nowhere to be found, otherwise the file and the reason.
std::string ResourceOpenMessage(std::string_view name, const std::string& path,
                                const std::string& error);

}  // namespace app
