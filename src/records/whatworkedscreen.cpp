// The "What worked" window: the tables of ComputeWhatWorked, paged with the
// cursor keys, each row's bar in yellow beside its numbers; P prints them.
#include <algorithm>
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
    } else if (line.rfind("  ", 0) == 0) {
      // A row: numbers, then its bar. The window's margin stands for one of
      // the two blanks the printout indents it by.
      ListLine row = TextLine(line.substr(1, WORKED_BAR_COL - 2));
      if (line.size() >= std::size_t(WORKED_BAR_COL)) {
        row.ExtraCol = WORKED_BAR_COL - 1;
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
  // The first line starts with the log's name: on the screen a long one is
  // shortened so that the totals after it stay whole.
  std::vector<std::string> shown = lines;
  const int rest = int(lines.front().size() - logName.size());
  shown.front() = tui::FitName(logName, std::max(12, LIST_TEXT_COLS - rest)) +
                  lines.front().substr(logName.size());
  ShowListWindow("What worked", ScreenLines(shown), "PgDn/PgUp = Page", buttons,
                 WHAT_WORKED_HELP_TOPIC, [&](int result) {
                   if (result == 'P')
                     print(lines);
                   else
                     app::ShowHelpTopic(WHAT_WORKED_HELP_TOPIC);
                 });
}

}  // namespace records
