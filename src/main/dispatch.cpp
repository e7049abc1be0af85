// Menu choices and the commands they run.
//
// Each command is called here with the members of the state it needs.
#include "main/dispatch.h"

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
#include "phonebook/phonebook.h"
#include "print/blanksheet.h"
#include "print/printreport.h"
#include "print/printwhatworked.h"
#include "records/csvcommands.h"
#include "records/dataentry.h"
#include "records/editform.h"
#include "records/password.h"
#include "records/quickview.h"
#include "records/summary.h"
#include "records/viewer.h"
#include "records/whatworked.h"
#include "tui/tui.h"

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
  state.ScreenRequest = 1;  // the full-screen guide covers the main screen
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

}  // namespace

void RunChoice(AppState& state, int choice) {
  int menu = choice / 100;
  int item = choice % 100;
  switch (choice) {
    case 101:
      records::DataEntryForm(state);
      break;
    case 102:
      records::EditModifyForm(state, astro::SolarLunarChart);
      break;
    case 104:
      OpenDataFile(state.CurrentFile);
      break;
    case 105:
      SelectNewDataFile(state.CurrentFile, state.HelpContext);
      break;
    case 107:
      SaveConfiguration(1, state.CurrentFile, state);
      break;
    case 108:
      records::SetModifyPassword(state);
      break;
    case 110:
      ShowDocument(state, 2);
      break;
    case 112:
      records::ExportTripsToCsv(state);
      break;
    case 113:
      records::ImportTripsFromCsv(state);
      break;
    case 201:
      records::FileSummary(state.CurrentFile);
      break;
    case 202:
      records::QuickFileView(state, astro::SolarLunarChart);
      break;
    case 204:
      SortTripFile(state);
      break;
    case 206:
      records::WhatWorkedReport(state, astro::MoonAgeAt(state.CurrentLocation),
                                print::PrintWhatWorked);
      break;
    case 301:
      print::PrintReport(state.CurrentFile, print::ITEM_SUMMARY);
      break;
    case 302:
      print::PrintReport(state.CurrentFile, print::ITEM_RECORDS);
      break;
    case 304:  // CurrentFile is not touched
      print::PrintSummaries();
      break;
    case 306:
      print::PrintBlankSheet();
      break;
    case 307:
      print::PrintReport(state.CurrentFile, print::ITEM_FORM_FEED);
      break;
    case 401: {
      std::string date = state.TodayDate;  // the calendar may change its copy
      astro::CalendarScreen(date, state.HelpContext);
      break;
    }
    case 501:
      RunChart(state);
      break;
    case 503:
      astro::ChooseLocation(state);
      break;
    case 701:
      ShowDocument(state, 1);
      break;
    case 703:
    case 704:
    case 708:
    case 710:
    case 711:
      ShowDocument(state, item);
      break;
    case 705:
      RunDocumentsMenu(state);
      state.ScreenRequest = 1;
      break;
    case 707:
      tui::ShowHelp(HELP_INDEX_TOPIC, state.HelpContext);
      tui::RunHelp();
      break;
    case 801:
      state.ScreenRequest = -1;
      break;
    case 802:
      ShellToDos();
      state.ScreenRequest = 1;
      break;
    default:
      if (menu == 6 && item >= 1)
        phonebook::PhoneDirectory(state.PhoneFile, item, {state.ResourceFile, state.HelpContext});
      break;
  }
}

void DispatchChoice(AppState& state) {
  tui::DisableMenuBar();
  int choice = tui::GetEvent(tui::Q_CHOICE);
  CloseAllWindows();  // whatever the menus left open
  // The fields and lists of a command's screen set the help topic for F1
  // there; back on the main screen F1 explains the menu item again.
  const int topic = tui::CurrentHelpTopic();
  RunChoice(state, choice);
  tui::SetCurrentHelpTopic(topic);
  tui::EnableMenuBar();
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
