// The saved settings: "DBFV18.OVL" in the current directory, 178 bytes after
// a full save (168 when newly made). Binary, no header:
//
//   offset  width  content
//        0     10  ModifyPassword, blank padded, each byte XOR PASSWORD_MASK
//       10     64  CurrentFile, blank padded, relative to the current directory when
//                   inside it (blanks when even that does not fit)
//       74     54  CurrentLocation, blank padded
//      128     50  ConfigReserved: 25 int16 little-endian words, kept as read
//
// The XOR keeps the password from being read at a glance and nothing more;
// the layout has room for no stronger form, so the file is created owner-only.
// A new file holds ten scrambled blanks, 118 blanks and 40 zero bytes; the
// reserved words past the end of a short file read as 0.
#pragma once

#include <cstdint>
#include <string>

#include "app/appstate.h"

namespace app {

constexpr const char* CONFIG_FILE = "DBFV18.OVL";
constexpr std::uint8_t PASSWORD_MASK = 0xA5;
constexpr int CONFIG_RECORD_SIZE = 128;  // password, file and location
constexpr int CONFIG_FULL_SIZE = 178;
constexpr int CONFIG_NEW_SIZE = 168;
constexpr int CONFIG_PASSWORD_WIDTH = 10;
constexpr int CONFIG_FILE_WIDTH = 64;
constexpr int CONFIG_LOCATION_WIDTH = 54;
constexpr int CONFIG_RESERVED_WORDS = 25;

// What a save writes.
enum class SaveMode {
  Full = 1,      // password, current file, location, reserved words
  Password = 2,  // the password field only
};
constexpr SaveMode SAVE_FULL = SaveMode::Full;
constexpr SaveMode SAVE_PASSWORD = SaveMode::Password;

// Reads the settings into ModifyPassword, CurrentFile, CurrentLocation and
// ConfigReserved, creating the file with the empty configuration when it is
// missing or empty. False when the file cannot be written or made, e.g. in a
// read-only directory: a file that can still be read has been read, others
// leave the state with no settings.
bool ReadConfiguration(AppState& state);
// The settings held in a file's first bytes (up to the full 178; fewer from a
// damaged short file) into the same members.
void ParseConfiguration(const std::uint8_t* data, std::size_t size, AppState& state);

// The current file as the settings keep it: relative to the current
// directory (where Creelbox was started and the settings lie) when it is
// inside it and that fits the 64-character field, else the full path when
// that fits; "" when no form fits: a cut path would name another file.
std::string StoredCurrentFile(const std::string& currentFile);
// The current file a name kept in the settings stands for: its full path,
// also when the file is not made yet (a new log before its first trip). ""
// (then none is loaded) when the name is that of something other than a file,
// or names no file and fills the whole field (it may have been cut).
std::string LoadedCurrentFile(const std::string& stored);

// Writes the settings without any window: mode SAVE_FULL writes the password,
// currentFile, state.CurrentLocation and the reserved words; SAVE_PASSWORD
// only bytes 0-9. False when the file cannot be written.
bool WriteConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state);
// The same, with the reason of a failure ("Permission denied"). The file is
// replaced as a whole: a failed save leaves the old settings as they were.
bool WriteConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state,
                        std::string& error);

// WriteConfiguration under the "Saving Configuration....." window, which stays
// up for a second or until a key is pressed. A failed write is reported to the
// user in a message box, and so is a current file whose path is too long to
// come back whole. Returns whether the settings were written.
bool SaveConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state);

// The master password of the modify lock, 10 characters blank padded: the
// setting CREELBOX_MASTER_PASSWORD, else the product's documented default.
// Empty when the setting is set but empty (no master password).
std::string MasterPassword();

}  // namespace app
