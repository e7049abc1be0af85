#include "app/datafile.h"

#include <array>
#include <cctype>

#include "app/bytes.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "tui/tui.h"

namespace app {
namespace {

constexpr int FILE_PICKER_HELP = 73;

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string NamePart(const std::string& path) {
  std::string name = ShortName(path);
  std::size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

bool HasDriveOrPath(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos;
}

bool HasTripLogExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".DBF";
}

DataFileCheck CheckDataFile(const std::string& fileName, bool mustExist) {
  DataFileCheck result;
  result.shortName = ShortName(fileName);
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
  Beep();
  ShowMessage("Data File \"" + result.shortName + "\" Contains No Records! Use Enter A Record");
  return result;
}

void OpenDataFile(std::string& fileName) {
  for (;;) {
    fileName = "*.DBF";
    int topic = tui::CurrentHelpTopic();
    tui::SetCurrentHelpTopic(FILE_PICKER_HELP);
    bool chosen = tui::FilePicker(0, 0, 19, 19, 63, "", fileName, "[ File Directory ]");
    tui::SetCurrentHelpTopic(topic);
    if (!chosen) {
      fileName.clear();
      return;
    }
    if (!HasTripLogExtension(fileName)) {
      Beep();
      ShowMessage("File Extension must be .DBF");
    } else if (tui::FileExists(fileName) == 0) {
      return;
    } else {
      Beep();
      ShowMessage("Filename \"" + fileName + "\" does not exists!");
    }
  }
}

}  // namespace app
