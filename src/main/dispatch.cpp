// Menu choices and the commands they run.
//
// Each command is called here with the members of the state it needs.
#include "main/dispatch.h"

#include <new>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/sortfile.h"
#include "astro/calendarscreen.h"
#include "astro/chart.h"
#include "astro/location.h"
#include "astro/moonage.h"
#include "astro/ownspot.h"
#include "phonebook/phonebook.h"
#include "print/blanksheet.h"
#include "print/printreport.h"
#include "print/printwhatworked.h"
#include "records/csvcommands.h"
#include "records/dataentry.h"
#include "records/editform.h"
#include "records/findtrips.h"
#include "records/password.h"
#include "records/quickview.h"
#include "records/summary.h"
#include "records/tripdays.h"
#include "records/viewer.h"
#include "records/whatworked.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {

namespace {

// The documents pop-up is kept in menu slot 12, loaded from single-menu
// resource 2 with the colours of block 1.
constexpr int DOCUMENTS_MENU_SLOT = 12;
constexpr int DOCUMENTS_MENU_RESOURCE = 2;
constexpr int MENU_COLOURS_RESOURCE = 1;
constexpr int HELP_INDEX_TOPIC = 40;

// Document slot shown by each item of the documents pop-up.
int PopupDocumentSlot(int choice) { return choice % 100 + 20; }

void ShowDocument(AppState& state, int slot) {
  state.ScreenRequest = MainScreen::Rebuild;  // the full-screen guide covers the main screen
  records::DocumentViewer(state, slot);
}

// The chart from the main menu: a slot key may make one of the spots chosen
// earlier the current one; the one it replaced then takes its place among
// them, so no spot is lost from the slots.
void RunChart(AppState& state) {
  const std::string before = state.CurrentLocation;
  astro::SolarLunarChart(state, state.TodayDate, state.CurrentLocation);
  if (state.CurrentLocation == before) return;
  auto& recent = state.RecentLocations;
  std::vector<std::string> spots{before};
  for (const std::string& spot : recent)
    if (spot != state.CurrentLocation && spot != before) spots.push_back(spot);
  for (std::size_t i = 0; i < recent.size(); ++i) recent[i] = i < spots.size() ? spots[i] : "";
}

// The month calendar with the current log's fished days marked; Enter on
// one shows its first trip in the quick view.
void RunCalendar(AppState& state) {
  std::string date = state.TodayDate;  // the calendar may change its copy
  astro::CalendarTrips trips;
  if (!state.CurrentFile.empty()) trips.Days = &records::LogTripDays(state.CurrentFile);
  trips.OpenTrip = [&state](long record) {
    records::QuickFileViewAt(state, astro::SolarLunarChart, record);
  };
  astro::CalendarScreen(date, state.HelpContext, trips);
}

// The Phone menu's items run the directory's screen of that item number.
void RunPhoneDirectory(AppState& state, int item) {
  phonebook::PhoneDirectory(state.PhoneFile, item, {state.ResourceFile, state.HelpContext});
}

// The command as its menu item names it ("Sort the trip log"), for messages.
std::string CommandName(Command command) {
  const int code = int(command);
  std::string name = tui::Trim(tui::GetMenuEntry(code / 100, code % 100).Text);
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name.empty() ? std::string("this command") : "\"" + name + "\"";
}

// A command that runs out of memory is stopped, not the program. Every file
// is replaced whole or written back by the file layer, so each is as it was
// or as the command last saved it; the windows it left open go with it.
void RunStoppingOnNoMemory(AppState& state, Command command) {
  try {
    RunCommand(state, command);
  } catch (const std::bad_alloc&) {
    CloseAllWindows();
    state.ScreenRequest = MainScreen::Rebuild;
    Complain("Not enough memory for " + CommandName(command) + ". Nothing more was changed.");
  }
}

}  // namespace

// What each command of the menu bar runs, in menu order.
const std::vector<CommandHandler>& CommandHandlers() {
  using S = AppState;
  static const std::vector<CommandHandler> handlers = {
      {Command::LogNewTrips, [](S& s) { records::DataEntryForm(s); }},
      {Command::EditTrips, [](S& s) { records::EditModifyForm(s, astro::SolarLunarChart); }},
      {Command::OpenLog, [](S& s) { OpenDataFile(s.CurrentFile); }},
      {Command::NewLog, [](S& s) { SelectNewDataFile(s.CurrentFile, s.HelpContext); }},
      {Command::SaveSettings,
       [](S& s) {
         if (SaveConfiguration(SaveMode::Full, s.CurrentFile, s)) astro::SaveOwnSpotZone(s);
       }},
      {Command::EditPassword, [](S& s) { records::SetModifyPassword(s); }},
      {Command::AboutTripLogs, [](S& s) { ShowDocument(s, 2); }},
      {Command::ExportCsv, [](S& s) { records::ExportTripsToCsv(s); }},
      {Command::ImportCsv, [](S& s) { records::ImportTripsFromCsv(s); }},
      {Command::CatchSummary, [](S& s) { records::FileSummary(s.CurrentFile); }},
      {Command::QuickLook, [](S& s) { records::QuickFileView(s, astro::SolarLunarChart); }},
      {Command::SortLog, [](S& s) { SortTripFile(s); }},
      {Command::WhatWorked,
       [](S& s) {
         records::WhatWorkedReport(s, astro::MoonAgeAt(s.CurrentLocation), print::PrintWhatWorked);
       }},
      {Command::FindTrips,
       [](S& s) {
         records::FindTripsCommand(
             s, {print::PrintFoundTrips, print::PrintWhatWorked, astro::SolarLunarChart,
                 astro::MoonAgeAt(s.CurrentLocation)});
       }},
      {Command::PrintSummary, [](S& s) { print::PrintReport(s.CurrentFile, print::ITEM_SUMMARY); }},
      {Command::PrintAllTrips,
       [](S& s) { print::PrintReport(s.CurrentFile, print::ITEM_RECORDS); }},
      {Command::PrintSummaries, [](S&) { print::PrintSummaries(); }},  // CurrentFile stays
      {Command::PrintBlankSheet, [](S&) { print::PrintBlankSheet(); }},
      {Command::EjectPage, [](S& s) { print::PrintReport(s.CurrentFile, print::ITEM_FORM_FEED); }},
      {Command::MonthCalendar, RunCalendar},
      {Command::SolarLunarChart, RunChart},
      {Command::ChooseFishingSpot, [](S& s) { astro::ChooseLocation(s); }},
      {Command::ListContacts, [](S& s) { RunPhoneDirectory(s, 1); }},
      {Command::SortContacts, [](S& s) { RunPhoneDirectory(s, 2); }},
      {Command::AddContacts, [](S& s) { RunPhoneDirectory(s, 4); }},
      {Command::ChangeContacts, [](S& s) { RunPhoneDirectory(s, 5); }},
      {Command::GettingStarted, [](S& s) { ShowDocument(s, 1); }},
      {Command::GuideSunAndMoon, [](S& s) { ShowDocument(s, 3); }},
      {Command::GuideLureColour, [](S& s) { ShowDocument(s, 4); }},
      {Command::MoreGuides,
       [](S& s) {
         RunDocumentsMenu(s);
         s.ScreenRequest = MainScreen::Rebuild;
       }},
      {Command::HelpIndex,
       [](S& s) {
         tui::ShowHelp(HELP_INDEX_TOPIC, s.HelpContext);
         tui::RunHelp();
       }},
      {Command::GuideKnots, [](S& s) { ShowDocument(s, 8); }},
      {Command::GuideTournaments, [](S& s) { ShowDocument(s, 10); }},
      {Command::GuideCatchAndRelease, [](S& s) { ShowDocument(s, 11); }},
      {Command::Quit, [](S& s) { s.ScreenRequest = MainScreen::Quit; }},
      {Command::Shell,
       [](S& s) {
         ShellToDos();
         s.ScreenRequest = MainScreen::Rebuild;
       }},
  };
  return handlers;
}

bool RunCommand(AppState& state, Command command) {
  for (const CommandHandler& h : CommandHandlers()) {
    if (h.command != command) continue;
    h.run(state);
    return true;
  }
  return false;
}

void RunChoice(AppState& state, int choice) { RunCommand(state, Command(choice)); }

void DispatchCommand(AppState& state, Command command) {
  tui::DisableMenuBar();
  CloseAllWindows();  // whatever the menus left open
  // The fields and lists of a command's screen set the help topic for F1
  // there; back on the main screen F1 explains the menu item again.
  const int topic = tui::CurrentHelpTopic();
  RunStoppingOnNoMemory(state, command);
  tui::SetCurrentHelpTopic(topic);
  tui::EnableMenuBar();
}

void DispatchChoice(AppState& state) {
  DispatchCommand(state, Command(tui::GetEvent(tui::Q_CHOICE)));
}

void RunDocumentsMenu(AppState& state) {
  // Start-up already resolved where the resource file lies.
  tui::LoadMenus(state.ResourceFile, DOCUMENTS_MENU_RESOURCE, DOCUMENTS_MENU_SLOT);
  tui::LoadMenuColours(state.ResourceFile, MENU_COLOURS_RESOURCE);
  // Without its items (a damaged resource file) there is nothing to offer.
  if (tui::MenuItemCount(DOCUMENTS_MENU_SLOT) == 0) return;
  tui::OpenPopupMenu(DOCUMENTS_MENU_SLOT, 0, 0, 1, 2, tui::WF_CLOSE);
  for (;;) {
    tui::HideCursor();
    int event = tui::GetEvent(0);
    if (event == tui::EV_MENU) {
      ShowDocument(state, PopupDocumentSlot(tui::GetEvent(tui::Q_CHOICE)));
    } else if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) {
      break;
    } else if (event == tui::EV_F1) {
      ShowHelpTopic(tui::CurrentHelpTopic());
    }
  }
  tui::ClosePopupMenu();
}

}  // namespace app
