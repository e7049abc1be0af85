#include "app/datafile.h"

#include <fcntl.h>

#include <array>
#include <cctype>
#include <cerrno>

#include "app/dialogs.h"
#include "app/triprecord.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {

namespace {

// Whether the log can be opened for reading, and why not.
tui::FileStatus CanRead(const std::string& name) {
  int fd = -1;
  tui::FileStatus s = tui::OpenFile(name, O_RDONLY, fd);
  tui::CloseFile(fd);
  return s;
}

constexpr int NEW_FILE_PANEL = 41;
constexpr int FILE_PICKER_HELP = 73;
constexpr int NAME_WIDTH = 8;

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file of this name in the current directory, in any case: two logs whose
// names differ only in case would look like one in every list.
bool NameTaken(const std::string& name) {
  // FindFirstFile takes its argument as a pattern, so a name holding * or ? has to be rejected
  // before it gets here.
  return tui::FileExists(name) == 0 || !tui::FindFirstFile(name).empty();
}

}  // namespace

std::string NamePart(const std::string& path) {
  std::string name = ShortName(path);
  std::size_t dot = name.find('.');
  // The first dot ends the name: logs/MY.OLD.DBF gives MY. Dots in directory names do not count,
  // as ShortName has cut those off.
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

bool HasDriveOrPath(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool HasTripLogExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // The cast matters for bytes above 127: toupper is undefined for a negative char other than EOF.
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".DBF";
}

DataFileCheck CheckDataFile(const std::string& fileName, bool mustExist) {
  DataFileCheck result;
  result.shortName = tui::FileNameText(ShortName(fileName));
  if (fileName.empty()) {
    Beep();
    ShowMessage("You Must First Open or Create a New Data File");
    return result;
  }
  bool hasRecord = tui::FileExists(fileName) == 0 && TripRecordCount(fileName) >= 1;
  if (!mustExist || hasRecord) {
    result.ok = true;
    return result;
  }
  if (tui::FileStatus s = CanRead(fileName); !s && s.error != ENOENT && s.error != ENOTDIR) {
    // It is there but cannot be read: say why rather than that it is empty.
    Complain("Filename \"" + result.shortName + "\" cannot be opened: " + s.Why());
    return result;
  }
  Beep();
  ShowMessage("Data File \"" + result.shortName + "\" Contains No Records! Use Enter A Record");
  return result;
}

void SelectNewDataFile(std::string& currentFile, const tui::HelpContext& help) {
  int panel = tui::ShowHelp(NEW_FILE_PANEL, help);
  if (panel == 0) {
    Beep();
    ShowMessage("The new data file panel is missing from the help library");
    return;
  }
  // The form edits this local array in place, so the panel has to be closed before the function
  // returns.
  std::array<std::uint8_t, NAME_WIDTH> name{};
  tui::SelectWindow(panel);
  tui::BindFormBuffer(panel, name);
  tui::CreateField(1, 2, 24, NAME_WIDTH, 0, 27, 11, ' ', 0, tui::TYPE_UPPER);
  tui::PutText(name.data(), NAME_WIDTH, tui::FileNameText(NamePart(currentFile)));
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);

  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) break;
    if (event != tui::EV_ENTER) continue;
    std::string typed = tui::TrimRight(tui::GetText(name.data(), NAME_WIDTH));
    if (typed.empty()) continue;
    std::string fileName = tui::FileNameFromText(typed) + ".DBF";
    if (HasWildcard(fileName)) {
      // A pattern names no one file: the existence check would match other
      // logs, and a log called "*.DBF" would be taken as a pattern by the
      // file picker and the shell.
      Beep();
      ShowMessage("Wildcards * and ? not allowed!");
    } else if (NameTaken(fileName)) {
      Beep();
      ShowMessage("File already exists!");
    } else if (!HasDriveOrPath(fileName)) {
      std::string dir = tui::GetCurrentDir();
      // The root directory already ends in a slash: "/" gives /TRIP.DBF, while /home gives
      // /home/TRIP.DBF.
      if (dir.empty() || dir.back() != '/') dir += '/';
      currentFile = dir + fileName;
      break;
    } else {
      Beep();
      ShowMessage("Drive and Path information not allowed!");
    }
  }
  tui::CloseWindow(panel);
}

void OpenDataFile(std::string& fileName) {
  for (;;) {
    fileName = "*.DBF";
    if (!PickFile(fileName, "[ File Directory ]", FILE_PICKER_HELP)) {
      fileName.clear();
      return;
    }
    if (!HasTripLogExtension(fileName)) {
      Beep();
      ShowMessage("File Extension must be .DBF");
    } else if (tui::FileStatus s = CanRead(fileName); s) {
      return;
    } else if (s.error != ENOENT && s.error != ENOTDIR) {
      // It is there but cannot be used: say why rather than that it is missing.
      Complain("Filename \"" + tui::FileNameText(fileName) + "\" cannot be opened: " + s.Why());
    } else {
      Beep();
      ShowMessage("Filename \"" + tui::FileNameText(fileName) + "\" does not exists!");
    }
  }
}

}  // namespace app
