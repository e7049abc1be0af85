// Opening the read-only files that Creelbox reads by a fixed name (the
// documents, the location list). Such a name may stand for anything the user
// put there: a pipe must not hang the program waiting for a writer, and a
// directory or a device is not a file to read.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Opens `path` for reading without blocking and keeps it only when it is an
// ordinary file. Returns the descriptor, or -1 with `error` saying why ("No
// such file or directory", "not an ordinary file").
int OpenOrdinaryFile(const std::string& path, std::string& error);

// Reads the whole of an ordinary file. False with `error` when it cannot be
// opened or read.
bool ReadOrdinaryFile(const std::string& path, std::string& bytes, std::string& error);

// The message for a resource file `name` (a short name such as "DBFV2.OVL")
// that could not be opened at `path`: where it was looked for when it is
// nowhere to be found, otherwise the file and the reason.
std::string ResourceOpenMessage(std::string_view name, const std::string& path,
                                const std::string& error);

}  // namespace app
