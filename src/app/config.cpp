#include "app/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/dialogs.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {
namespace {

constexpr int FILE_OFFSET = CONFIG_PASSWORD_WIDTH;
constexpr int LOCATION_OFFSET = FILE_OFFSET + CONFIG_FILE_WIDTH;

using Block = std::array<std::uint8_t, CONFIG_RECORD_SIZE>;

Block BuildBlock(const std::string& password, const std::string& currentFile,
                 const std::string& location) {
  Block b{};
  tui::PutText(b.data(), CONFIG_PASSWORD_WIDTH, password);
  tui::PutText(b.data() + FILE_OFFSET, CONFIG_FILE_WIDTH, StoredCurrentFile(currentFile));
  tui::PutText(b.data() + LOCATION_OFFSET, CONFIG_LOCATION_WIDTH, location);
  for (int i = 0; i < CONFIG_PASSWORD_WIDTH; ++i) b[std::size_t(i)] ^= PASSWORD_MASK;
  return b;
}

// Opens the file for byte access, creating it, and writes the empty
// configuration into a file of length 0.
tui::FileStatus OpenConfiguration(int& fd) {
  // The password field is only scrambled, as the file's layout fixes it, so a
  // new settings file is readable by its owner alone.
  tui::FileStatus s = tui::OpenFile(CONFIG_FILE, O_RDWR | O_CREAT, fd, 0600);
  std::int64_t size = 0;
  if (s) s = tui::FileSize(fd, size);
  if (s && size == 0) {
    std::array<std::uint8_t, CONFIG_NEW_SIZE> empty{};
    Block b = BuildBlock("", "", "");
    std::copy(b.begin(), b.end(), empty.begin());
    s = tui::WriteAt(fd, 0, empty.data(), empty.size());
  }
  if (!s) tui::CloseFile(fd);
  return s;
}

}  // namespace

std::string StoredCurrentFile(const std::string& currentFile) {
  namespace fs = std::filesystem;
  if (currentFile.empty()) return "";
  const fs::path file = fs::path(currentFile).lexically_normal();
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  std::vector<std::string> forms;
  if (!ec && file.is_absolute()) {
    const fs::path rel = file.lexically_relative(start);
    const bool inside = !rel.empty() && *rel.begin() != "..";
    if (inside) forms.push_back(rel.string());
    forms.push_back(file.string());
    if (!inside && !rel.empty()) forms.push_back(rel.string());
  } else {
    forms.push_back(file.string());
  }
  for (const std::string& f : forms)
    if (f.size() <= std::size_t(CONFIG_FILE_WIDTH)) return f;
  return "";
}

std::string LoadedCurrentFile(const std::string& stored) {
  namespace fs = std::filesystem;
  if (stored.empty()) return "";
  std::error_code ec;
  fs::path file = stored;
  if (file.is_relative()) file = fs::current_path(ec) / file;
  if (ec) return "";
  file = file.lexically_normal();
  // A new log is kept before its first trip is saved, so a name of no file is
  // loaded too; but a name that fills the whole field may have been cut by an
  // older save and name another file, and something there that is no file
  // (a directory) is no log.
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status)) return fs::is_regular_file(status) ? file.string() : "";
  if (stored.size() >= std::size_t(CONFIG_FILE_WIDTH)) return "";
  return file.string();
}

void ParseConfiguration(const std::uint8_t* data, std::size_t size, AppState& state) {
  // Bytes missing from a damaged short file read as blanks, words as zero.
  Block b;
  b.fill(' ');
  for (int i = 0; i < CONFIG_PASSWORD_WIDTH; ++i) b[std::size_t(i)] ^= PASSWORD_MASK;
  std::copy(data, data + std::min(size, b.size()), b.begin());
  std::array<std::uint8_t, 2 * CONFIG_RESERVED_WORDS> words{};
  if (size > b.size())
    std::copy(data + b.size(), data + std::min(size, b.size() + words.size()), words.begin());

  for (int i = 0; i < CONFIG_PASSWORD_WIDTH; ++i) b[std::size_t(i)] ^= PASSWORD_MASK;
  std::string password = tui::TrimRight(tui::GetText(b.data(), CONFIG_PASSWORD_WIDTH));
  password.resize(CONFIG_PASSWORD_WIDTH, ' ');
  state.ModifyPassword = password;
  state.CurrentFile = tui::TrimRight(tui::GetText(b.data() + FILE_OFFSET, CONFIG_FILE_WIDTH));
  state.CurrentLocation =
      tui::TrimRight(tui::GetText(b.data() + LOCATION_OFFSET, CONFIG_LOCATION_WIDTH));
  for (int i = 0; i < CONFIG_RESERVED_WORDS; ++i)
    state.ConfigReserved[std::size_t(i)] = tui::GetInt16LE(words.data() + 2 * i);
}

bool ReadConfiguration(AppState& state) {
  state.ModifyPassword = std::string(CONFIG_PASSWORD_WIDTH, ' ');
  state.CurrentFile.clear();
  state.CurrentLocation.clear();
  state.ConfigReserved.fill(0);

  int fd = -1;
  // Settings that cannot be written (a read-only file) still hold: the
  // password above all must not vanish because the file is write-protected.
  bool writable = bool(OpenConfiguration(fd));
  if (!writable && !tui::OpenFile(CONFIG_FILE, O_RDONLY, fd)) return false;
  std::array<std::uint8_t, CONFIG_FULL_SIZE> bytes{};
  std::size_t got = 0;
  tui::ReadAt(fd, 0, bytes.data(), bytes.size(), got);  // a failed read keeps what came
  tui::CloseFile(fd);
  ParseConfiguration(bytes.data(), got, state);
  // Kept relative to the start directory when it fitted; only a log that is
  // still there becomes the current file again.
  state.CurrentFile = LoadedCurrentFile(state.CurrentFile);
  return writable;
}

bool WriteConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state,
                        std::string& error) {
  // The settings are replaced as a whole (written beside, flushed, renamed),
  // so a failure at any point leaves the old file as it was. A password-only
  // save keeps every other byte of the file.
  std::string bytes;
  tui::FileStatus s;
  if (tui::FileExists(CONFIG_FILE) == 0) {
    if (access(CONFIG_FILE, W_OK) != 0) s = tui::FileErrno();
  } else {
    int fd = -1;
    s = OpenConfiguration(fd);  // a new file is made owner-only first
    tui::CloseFile(fd);
  }
  if (s) s = tui::ReadWhole(CONFIG_FILE, 4096, bytes);
  if (!s) {
    error = s.Why();
    return false;
  }
  Block b = BuildBlock(state.ModifyPassword, currentFile, state.CurrentLocation);
  if (mode == SAVE_PASSWORD) {
    if (bytes.size() < std::size_t(CONFIG_PASSWORD_WIDTH)) bytes.resize(CONFIG_PASSWORD_WIDTH);
    std::copy(b.begin(), b.begin() + CONFIG_PASSWORD_WIDTH, bytes.begin());
  } else {
    std::array<std::uint8_t, CONFIG_FULL_SIZE> all{};
    std::copy(b.begin(), b.end(), all.begin());
    for (int i = 0; i < CONFIG_RESERVED_WORDS; ++i)
      tui::PutInt16LE(all.data() + CONFIG_RECORD_SIZE + 2 * i,
                      state.ConfigReserved[std::size_t(i)]);
    if (bytes.size() < all.size()) bytes.resize(all.size());
    std::copy(all.begin(), all.end(), bytes.begin());
  }
  s = tui::ReplaceFile(CONFIG_FILE, bytes);
  if (!s) error = s.Why();
  return bool(s);
}

bool WriteConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state) {
  std::string error;
  return WriteConfiguration(mode, currentFile, state, error);
}

bool SaveConfiguration(SaveMode mode, const std::string& currentFile, const AppState& state) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 5, 30, 0x4F, 2, 2, 0, tui::WF_CLOSE);
  tui::PrintCentred(2, 0xCF, "Saving Configuration.....");
  tui::DisplayWindow(window, 0, 0, 5, 30);
  std::string error;
  bool ok = WriteConfiguration(mode, currentFile, state, error);
  // The window stays up a second so the user sees the save happen; a key
  // (which is used up) takes it away sooner.
  tui::KeyPress key;
  tui::WaitForKey(1000, key);
  tui::CloseWindow(window);
  if (!ok) {
    Beep();
    ShowMessage(std::string("Settings not saved: DBFV18.OVL cannot be written (") + error + ")");
  } else if (mode == SAVE_FULL && !currentFile.empty() && StoredCurrentFile(currentFile).empty()) {
    // A path cut to the field would name another file; none is saved, and
    // the user hears it now rather than at the next start.
    Beep();
    ShowMessage("Current file not saved: its path is over 64 characters");
  }
  return ok;
}

std::string MasterPassword() {
  const char* setting = std::getenv("CREELBOX_MASTER_PASSWORD");
  std::string master = setting ? setting : "TROUTLINE";
  if (master.empty()) return master;
  master.resize(CONFIG_PASSWORD_WIDTH, ' ');
  return master;
}

}  // namespace app
