// Start-up, the main screen and the main loop.
#include "main/mainloop.h"

#include <algorithm>

#include "app/config.h"
#include "app/dialogs.h"
#include "app/resources.h"
#include "app/tables.h"
#include "astro/ownspot.h"
#include "main/dispatch.h"
#include "tui/tui.h"

namespace app {

const char* const TITLE_LINE = "Creelbox -- The Professional Fishing Trip Log Database";

namespace {

constexpr tui::Attr BACKGROUND = 0x13;  // cyan on blue
constexpr tui::Attr BOTTOM_ROW = 0x17;  // light grey on blue
constexpr tui::Attr LABEL = 0x13;       // cyan on blue
constexpr tui::Attr VALUE = 0x1E;       // yellow on blue
constexpr tui::Attr TITLE = 0x1F;       // bright white on blue
constexpr int STATUS_COL = 3;
constexpr int STATUS_VALUE_COL = 18;  // after "Current File : "
// The opening screens: the title, and the greeting over it.
constexpr int TITLE_SCREEN_TOPIC = 46;
constexpr int GREETING_TOPIC = 43;
constexpr int OPENING_TICKS = 55;  // three seconds at 18.2 ticks a second

// The document each numbered slot of the documents menus shows.
void FillDocumentFiles(AppState& state) {
  const struct {
    int slot;
    const char* file;
  } docs[] = {
      {1, "DBFV6.OVL"},   {2, "DBFV7.OVL"},   {3, "DBFV8.OVL"},   {4, "DBFV9.OVL"},
      {8, "DBFV10.OVL"},  {10, "DBFV11.OVL"}, {11, "DBFV12.OVL"}, {21, "DBFV13.OVL"},
      {23, "DBFV14.OVL"}, {25, "DBFV15.OVL"}, {27, "DBFV16.OVL"}, {29, "DBFV17.OVL"},
  };
  for (const auto& d : docs) state.DocumentFiles[std::size_t(d.slot)] = FindResource(d.file);
}

// A label and its value on one status row, from column 3.
int PrintStatus(int row, const char* label, const std::string& value) {
  std::string text = label;
  tui::PrintScreen(row, STATUS_COL, LABEL, text);
  int col = STATUS_COL + int(text.size());
  std::string shown = value.substr(0, std::size_t(std::max(0, 80 - col + 1)));
  tui::PrintScreen(row, col, VALUE, shown);
  return col + int(shown.size());
}

}  // namespace

std::string LocationStatusText(const std::string& location) {
  if (location.empty()) return "None Selected" + std::string(8, ' ');
  std::string place = location.substr(0, 20);
  while (!place.empty() && (place.back() == ' ' || place.back() == '\0')) place.pop_back();
  std::string region = location.size() > 20 ? location.substr(20, 2) : std::string();
  return place + ", " + region + std::string(22, ' ');
}

void StartUp(AppState& state) {
  RequireResources(REQUIRED_RESOURCES);
  tui::InitWindowTables();
  tui::ToolkitCapacities caps;
  caps.windows = 30;
  caps.stackLevels = 30;
  caps.menus = 15;
  caps.menuEntries = 21;
  caps.formObjects = 32;
  tui::SetToolkitCapacities(caps);
  tui::SetDefaultWindowFlags(tui::WF_CLOSE);
  // Read-only files are used where they were found; the telephone directory
  // is the user's own and lives in the current directory.
  state.ResourceFile = FindResource("DBFV1.OVL");
  state.LocationFile = FindResource("DBFV2.OVL");
  state.ZoneFile = FindResource("DBFV2.TZ");
  state.PhoneFile = "DBFV3.OVL";
  LoadTables(state);
  FillDocumentFiles(state);
  state.TodayDate = tui::SystemDateText();
  tui::InitWindowManager();
  tui::InitForms();
  bool settingsWritable = ReadConfiguration(state);
  astro::ReadOwnSpotZone(state);  // a saved own spot's zone, kept beside the settings
  state.HelpContext = HelpContext{};
  state.HelpContext.FileName = FindResource(state.HelpContext.FileName);
  SetHelpTopicLibrary(state.HelpContext);
  tui::SetDialogHelp(ShowHelpTopic);  // the Help of the file picker and dialogs
  tui::UseVideoPageSave(1);
  tui::FillScreen(1, 1, 25, 80, 0x07, ' ');
  // Without its menu bar the program cannot be used at all: a damaged
  // resource file stops start-up as a missing one does.
  if (tui::LoadMenus(state.ResourceFile, 1, 0) != 0 || tui::MenuBarCount() == 0)
    tui::FatalExit("Creelbox cannot read the menu bar in its file " + state.ResourceFile +
                   ": the file is damaged.");
  tui::LoadMenuColours(state.ResourceFile, 1);
  tui::HideCursor();
  ShowOpeningScreens(state);
  RegisterHotKeys();
  if (!settingsWritable) {
    Beep();
    ShowMessage("DBFV18.OVL cannot be written here: settings will not be kept");
  }
}

void ShowOpeningScreens(const AppState& state) {
  tui::ShowHelp(TITLE_SCREEN_TOPIC, state.HelpContext);
  tui::ShowHelp(GREETING_TOPIC, state.HelpContext);
  tui::RunHelp();  // pages the top screen only if it is a help window
  // Three seconds, or until the user presses a key (or clicks).
  tui::SetEventTimeout(OPENING_TICKS);
  const int event = tui::GetEvent(0);
  tui::SetEventTimeout(0);
  CloseAllWindows();
  // An Alt+letter that ended them was meant for the menus: the main screen
  // gets it too (other keys only end the opening screens).
  if (event != tui::EV_IDLE && tui::LastAltLetter() != 0) tui::RepeatLastKey();
}

void RegisterHotKeys() {
  // F2..F10 and Alt-M, each under its scan code as its id (60..68, 50): the
  // forms and the chart use them, the main loop ignores them.
  for (int n = 2; n <= 10; ++n)
    tui::RegisterHotKey(tui::scan::F(n), std::string{'\0', char(tui::scan::F(n))});
  tui::RegisterHotKey(tui::scan::ALT_M, std::string{'\0', char(tui::scan::ALT_M)});
}

void BuildMainScreen(AppState&) {
  tui::FillScreen(2, 1, 23, 80, BACKGROUND, 255);
  tui::FillScreen(25, 1, 1, 80, BOTTOM_ROW, ' ');
  tui::SetClockDisplay(0, 25, 71, 0x1F, 1);
  tui::PrintScreen(25, 14, TITLE, TITLE_LINE);
  tui::PrintScreen(25, 3, VALUE, "F1=Help");
  int buttons = 0;
  if (tui::MouseInit(buttons)) tui::ShowMouse();
  tui::SetToolkitOptions(tui::ToolkitOptions{});
  tui::EnableMenuBar();
}

void DrawStatusLines(const AppState& state) {
  // A path longer than the row keeps its start and its file name.
  int end = PrintStatus(
      23, "Current File : ",
      state.CurrentFile.empty()
          ? std::string("None Loaded")
          : tui::FitName(tui::FileNameText(state.CurrentFile), 80 - STATUS_VALUE_COL + 1));
  if (end <= 80) tui::FillScreen(23, end, 1, 80 - end + 1, VALUE, ' ');
  PrintStatus(22, "    Location : ", LocationStatusText(state.CurrentLocation));
  tui::HideCursor();
}

void RunMainLoop(AppState& state) {
  for (;;) {
    state.ScreenRequest = MainScreen::Keep;
    BuildMainScreen(state);
    while (state.ScreenRequest == MainScreen::Keep) {
      DrawStatusLines(state);
      const tui::Event event = tui::NextEvent();
      switch (event.code) {
        case tui::EV_MENU:
          DispatchCommand(state, Command(event.command));
          break;
        case tui::EV_ESC:
          if (tui::StackDepth() > 0)
            CloseAllWindows();
          else
            state.ScreenRequest = MainScreen::Quit;
          break;
        case tui::EV_F1:
          ShowHelpTopic(tui::CurrentHelpTopic());  // the highlighted menu item's topic
          break;
        default:
          break;  // hot keys, other keys and the mouse mean nothing here
      }
    }
    tui::DisableMenuBar();
    if (state.ScreenRequest == MainScreen::Rebuild) continue;
    if (ConfirmQuit()) return;
  }
}

}  // namespace app
