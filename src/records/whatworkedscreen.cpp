// The "What worked" window: the tables of ComputeWhatWorked, paged with the
// cursor keys, each row's bar in yellow beside its numbers; P prints them.
#include <string>
#include <vector>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "records/listwindow.h"
#include "records/whatworked.h"
#include "tui/tui.h"

namespace records {
namespace {

std::vector<ListLine> ScreenLines(const std::vector<std::string>& lines) {
  std::vector<ListLine> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      out.push_back(TextLine(line, LIST_VALUE_ATTR));
    } else if (line.rfind("  ", 0) == 0) {  // a row: numbers, then its bar
      ListLine row = TextLine(line.substr(0, WORKED_BAR_COL - 1));
      if (line.size() >= std::size_t(WORKED_BAR_COL)) {
        row.ExtraCol = WORKED_BAR_COL;
        row.Extra = line.substr(WORKED_BAR_COL - 1);
      }
      out.push_back(row);
    } else {
      out.push_back(
          TextLine(line, line.rfind("No fishing spot", 0) == 0 ? LIST_WARN_ATTR : LIST_HEAD_ATTR));
    }
  }
  return out;
}

}  // namespace

void WhatWorkedReport(const app::AppState& state, const MoonAge& moonAge,
                      const std::function<void(const std::vector<std::string>&)>& print) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  WhatWorked w = ComputeWhatWorked(state.CurrentFile, moonAge);
  if (w.ReadError) {
    app::Beep();
    app::ShowMessage("Data File \"" + check.shortName + "\" could not be read to its end");
    return;
  }
  ShowWhatWorked(w, check.shortName, print);
}

void ShowWhatWorked(const WhatWorked& w, const std::string& logName,
                    const std::function<void(const std::vector<std::string>&)>& print) {
  std::vector<std::string> lines = WhatWorkedPrintLines(w, logName);
  std::vector<ListButton> buttons;
  if (print) buttons.push_back({"Print", 'P', 'P', true});
  buttons.push_back({"Close", 'C', tui::key::ESC});
  buttons.push_back({"Help", 'H', 'H', true});
  ShowListWindow("What worked", ScreenLines(lines), "PgDn/PgUp = Page", buttons,
                 WHAT_WORKED_HELP_TOPIC, [&](int result) {
                   if (result == 'P')
                     print(lines);
                   else
                     app::ShowHelpTopic(WHAT_WORKED_HELP_TOPIC);
                 });
}

}  // namespace records
