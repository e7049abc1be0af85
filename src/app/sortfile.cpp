// The sort command: the sort panel, and the rewrite of a whole trip log that
// also completes a delete of the edit form.
#include "app/sortfile.h"

#include <sys/stat.h>

#include <array>
#include <string>

#include "app/appstate.h"
#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace app {

namespace {

constexpr int SORT_PANEL = 52;  // screen of the help library
constexpr int SORT_FORM = 6;    // its two fields in the resource file
constexpr int SORT_KEYS = 25;

// What the message after a sort calls each key (as the sort panel lists it).
constexpr std::array<const char*, SORT_KEYS + 1> KEY_NAMES = {"",
                                                              "trip date",
                                                              "location",
                                                              "tournament name",
                                                              "fishing partners",
                                                              "water temperature",
                                                              "water pH",
                                                              "water conditions",
                                                              "air temperature",
                                                              "barometer",
                                                              "weather conditions",
                                                              "best lure",
                                                              "best colour",
                                                              "depth",
                                                              "species",
                                                              "fish caught",
                                                              "number released",
                                                              "largest fish weight",
                                                              "largest fish size",
                                                              "catch weight",
                                                              "place points",
                                                              "bonus weight",
                                                              "bonus points",
                                                              "penalty weight",
                                                              "penalty points",
                                                              "day of the season"};

// "1,204 trips sorted by species", with ", descending" for order 2.
std::string SortedMessage(const std::string& path, int key, int order) {
  struct stat st {};
  long trips = stat(path.c_str(), &st) == 0 ? long(st.st_size / TRIP_RECORD_SIZE) : 0;
  std::string text = std::to_string(trips) + (trips == 1 ? " trip" : " trips") + " sorted by " +
                     KEY_NAMES[std::size_t(key)];
  if (order == SORT_ORDER_DESCENDING) text += ", descending";
  return text;
}

// The sort panel: the key number and the order, typed into the panel's form
// over the panel's list of keys. Returns false when the user leaves it.
bool AskSortOptions(int panel, AppState& state) {
  std::array<std::uint8_t, 4> options{};
  tui::PutInt16LE(options.data(), state.SortChoice.KeyNumber);
  tui::PutInt16LE(options.data() + 2, state.SortChoice.Order);
  tui::SelectWindow(panel);
  tui::BindFormBuffer(panel, options);
  if (tui::LoadForm(state.ResourceFile, SORT_FORM, panel) != 0) {
    Beep();
    ShowMessage("The sort panel's fields are missing from " +
                tui::FileNameText(state.ResourceFile));
    return false;
  }
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);
  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) return false;
    if (event != tui::EV_ENTER) continue;
    std::int16_t key = tui::GetInt16LE(options.data());
    std::int16_t order = tui::GetInt16LE(options.data() + 2);
    if (key < 1 || key > SORT_KEYS) {
      Beep();
      ShowMessage("Sort key must be a number from 1 to 25");
      tui::GoToField(1);
      continue;
    }
    state.SortChoice.KeyNumber = key;
    state.SortChoice.Order = order;
    return true;
  }
}

}  // namespace

namespace {

// Rewrites the current log sorted on table key `key` in the order last chosen,
// without record `removeRecord` when it is not 0, behind the "Sorting File -
// Please Wait" window; a failure is reported, opening with `failure`.
SortOutcome RewriteCurrentLog(AppState& state, int key, long removeRecord, tui::FileLock* held,
                              const char* failure) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 5, 30, 0x4F, 2, 0, 0, tui::WF_CLOSE);
  tui::PrintCentred(2, 0xCF, "Sorting File - Please Wait");
  tui::DisplayWindow(window, 0, 0, 5, 30);
  tui::Delay(1);  // the screen reaches the terminal before the work starts

  const SortKey& k = state.SortKeyTable[std::size_t(key)];
  std::string error;
  SortOutcome outcome =
      RewriteTripLog(state.CurrentFile, k.Offset, k.Length, TripKeyKind(k.Offset, k.Length, k.Kind),
                     state.SortChoice.Order, removeRecord, error, held);
  tui::CloseWindow(window);

  if (outcome == SortOutcome::Busy) {
    Complain(FILE_IN_USE_MESSAGE);
  } else if (outcome == SortOutcome::Failed) {
    Complain(std::string(failure) + " (" + error + "). Nothing was changed.");
  }
  return outcome;
}

}  // namespace

SortOutcome SortTripFile(AppState& state) {
  DataFileCheck check = CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return SortOutcome::Cancelled;

  tui::WindowGuard panel(tui::ShowHelp(SORT_PANEL, state.HelpContext));
  if (panel.Handle() == 0 || tui::ToolkitError() != 0) {
    panel.Close();
    Beep();
    ShowMessage("The sort panel cannot be shown: " + tui::FileNameText(state.HelpContext.FileName) +
                " is missing or damaged");
    return SortOutcome::Cancelled;
  }
  if (!AskSortOptions(panel.Handle(), state)) return SortOutcome::Cancelled;
  SortOutcome outcome =
      RewriteCurrentLog(state, state.SortChoice.KeyNumber, 0, nullptr, "File not sorted");
  panel.Close();
  if (outcome == SortOutcome::Sorted)
    ShowMessage(
        SortedMessage(state.CurrentFile, state.SortChoice.KeyNumber, state.SortChoice.Order));
  return outcome;
}

SortOutcome DeleteTrip(AppState& state, long record, tui::FileLock* held) {
  DataFileCheck check = CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return SortOutcome::Cancelled;
  return RewriteCurrentLog(state, 1, record, held, "Record not deleted");
}

}  // namespace app
