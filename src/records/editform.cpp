// The edit form holds the log's lock for as long as it is open: another copy
// of Creelbox cannot sort it, delete from it or append to it meanwhile, so a
// record number shown here always names the record on the screen. A delete
// rewrites the whole log through the sort's shrink mode, and the lock moves
// to the new file with it.
#include "records/editform.h"

#include <cerrno>
#include <string>

#include "app/datafile.h"
#include "app/dates.h"
#include "app/dialogs.h"
#include "app/sortfile.h"
#include "app/triprecord.h"
#include "records/comments.h"
#include "records/dataentry.h"
#include "records/password.h"
#include "records/recordtitle.h"
#include "records/validate.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr int FORM_ROWS = 25;
constexpr tui::Attr LEGEND_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr KEY_ATTR = 0x1E;     // yellow on blue
constexpr tui::Attr TITLE_ATTR = 0x1E;
constexpr tui::Attr QUESTION_ATTR = 0x70;  // black on grey
constexpr tui::Attr BUTTON_ATTR = 0x7F;    // white on grey

void DrawLegend() {
  tui::PrintAt(22, 3, LEGEND_ATTR,
               "       - Next Record         - Edit Comments          - Help        - Quit");
  tui::PrintAt(22, 3, KEY_ATTR, "PgDown");
  tui::PrintAt(22, 29, KEY_ATTR, "F2");
  tui::PrintAt(22, 54, KEY_ATTR, "F1");
  tui::PrintAt(22, 67, KEY_ATTR, "ESC");
  tui::PrintAt(23, 3, LEGEND_ATTR,
               "       - Prev Record         - Delete Record           - Solar/Lunar Chart");
  tui::PrintAt(23, 3, KEY_ATTR, "  PgUp");
  tui::PrintAt(23, 29, KEY_ATTR, "F5");
  tui::PrintAt(23, 54, KEY_ATTR, "F10");
}

// While the comments are edited: paging saves, F1 shows the editor's keys.
void DrawCommentsLegend() {
  tui::PrintAt(22, 12, LEGEND_ATTR, "Save Record/Next Record" + std::string(32, ' '));
  tui::PrintAt(23, 12, LEGEND_ATTR,
               "Save Record/Prev Record" + std::string(24, ' ') + "- Help / Edit Keys  ");
  tui::PrintAt(23, 56, KEY_ATTR, "F1");
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

using app::Complain;

// " (No space left on device)", or nothing when there is no reason to give.
std::string Reason(const tui::FileStatus& status) {
  return status ? std::string() : " (" + status.Why() + ")";
}

// The form while it is open: the log (locked), the record on the screen and
// its number.
struct EditSession {
  app::AppState& state;
  app::ShowChart showChart;
  std::string shortName;
  tui::FileLock lock{};
  app::TripFile file{};
  app::TripRecord rec{};
  app::TripRecord shown{};  // the record as shown, to tell whether it was changed
  int form = 0;
  long count = 0;
  long current = 1;
  RecordTitle title{};  // where the numbers go on the bottom border
};

enum class Step { Stay, Show, Close };

bool Open(EditSession& s) {
  const std::string& path = s.state.CurrentFile;
  tui::FileStatus locked = tui::LockFile(path, s.lock);
  if (!locked) {
    if (locked.error == tui::FILE_BUSY)
      Complain(app::FILE_IN_USE_MESSAGE);
    else
      Complain("Data File " + Quoted(s.shortName) + " cannot be opened" + Reason(locked));
    return false;
  }
  s.form = tui::ShowHelp(TRIP_FORM_SCREEN, s.state.HelpContext);
  if (s.form == 0 || tui::ToolkitError() != 0) {
    if (s.form != 0) tui::CloseWindow(s.form);
    s.form = 0;
    Complain("The trip form cannot be shown: " + Quoted(s.state.HelpContext.FileName) +
             " is missing or damaged");
    return false;
  }
  app::WindowTitle(FORM_ROWS, 80, 2, 0, TITLE_ATTR, "Data Edit/Modify Form");
  tui::SetFormMask(19, "999-999-9999");
  tui::SetFormMask(20, "99/99/99");
  if (tui::LoadForm(s.state.ResourceFile, TRIP_FORM_RESOURCE, s.form) != 0) {
    Complain("The trip form cannot be loaded from " + Quoted(s.state.ResourceFile));
    return false;
  }
  tui::BindFormBuffer(s.form, s.rec.Bytes);
  if (tui::FileStatus opened = s.file.Open(path); !opened) {
    Complain("Data File " + Quoted(s.shortName) + " cannot be opened" + Reason(opened));
    return false;
  }
  s.count = s.file.Count();
  // Slots as wide as the count when the form opened: deleting only shortens it.
  s.title = ShowRecordTitle(s.shortName, s.count, true, TITLE_ATTR);
  ShowRecordSlot(s.title, s.title.countCol, s.count);
  s.current = 1;
  return true;
}

bool ShowRecord(EditSession& s) {
  ShowRecordSlot(s.title, s.title.numberCol, s.current);
  DrawLegend();
  if (!s.file.Read(s.current, s.rec)) {
    // Nothing else changes the log while the lock is held; a read can still
    // fail on a failing disk.
    Complain("Record " + std::to_string(s.current) + " of Data File " + Quoted(s.shortName) +
             " cannot be read");
    return false;
  }
  tui::RefreshForm();
  int lastKey = 0;
  CommentsBox(s.rec, -1, lastKey);
  tui::SetEnterEndsForm(false);
  tui::GoToField(1);
  s.shown = s.rec;
  return true;
}

// Whether the record was changed since it was shown.
bool Changed(EditSession& s) { return FormChanged(s.rec, s.shown); }

// The checks of the record; a failed one has been said and has the focus.
bool Validated(EditSession& s) { return ValidateOnForm(s.rec); }

// Writes the record on the screen back over record `s.current` and pushes it
// to the disk. Only that record's bytes are written; on a failure the user is
// told and the record stays on the screen to be tried again or left.
bool WriteBack(EditSession& s) {
  if (!s.file.StillNamed()) {
    // Record numbers belong to the file that was opened; writing into a file
    // no name leads to would lose the change without a word.
    Complain("Record " + std::to_string(s.current) + " not saved: " + Quoted(s.shortName) +
             " was removed or replaced from outside. Leave the form and open the log again.");
    return false;
  }
  tui::FileStatus status = tui::FileFailed(0);
  if (s.current <= s.file.Count()) {
    status = s.file.Write(s.current, s.rec);
    if (status) status = s.file.Flush();
  }
  if (status) return true;
  Complain("Record " + std::to_string(s.current) + " not saved: cannot write " +
           Quoted(s.shortName) + Reason(status));
  return false;
}

Step Page(EditSession& s, int direction) {
  if (!WriteBack(s)) return Step::Stay;
  s.current += direction;
  if (s.current < 1) s.current = s.count;
  if (s.current > s.count) s.current = 1;
  return Step::Show;
}

// Esc with a changed record: "Save this trip?"; Yes writes it back and the
// form closes, Cancel stays.
Step LeaveChanged(EditSession& s, bool checked) {
  SaveAnswer answer = AskSaveTrip();
  tui::SelectWindow(s.form);
  if (answer == SaveAnswer::Leave) return Step::Close;
  if (answer == SaveAnswer::Stay) return Step::Stay;
  if (!checked && !Validated(s)) return Step::Stay;
  return WriteBack(s) ? Step::Close : Step::Stay;
}

// The comments of a record that has passed its checks. Esc asks before a
// change is dropped; Cancel (or a failed write) goes back to the comments.
Step EditComments(EditSession& s) {
  DrawCommentsLegend();
  int lastKey = 0;
  for (;;) {
    CommentsBox(s.rec, 0, lastKey);
    if (lastKey != KEY_ESC) break;
    if (!Changed(s) || LeaveChanged(s, true) == Step::Close) return Step::Close;
  }
  Step step = Page(s, lastKey == KEY_PGUP ? -1 : 1);
  if (step == Step::Stay) {
    DrawLegend();
    tui::GoToField(1);
  }
  return step;
}

Step Delete(EditSession& s) {
  int answer =
      tui::MessageBox(0, 0, QUESTION_ATTR, BUTTON_ATTR,
                      "Are you sure you want to delete this record?", "Cancel", "C", "Yes", "Y");
  tui::SelectWindow(s.form);
  if (answer != 2) return Step::Stay;
  s.file.Close();
  app::SortOutcome outcome = app::DeleteTrip(s.state, s.current, &s.lock);
  tui::SelectWindow(s.form);
  if (tui::FileStatus opened = s.file.Open(s.state.CurrentFile); !opened) {
    Complain("Data File " + Quoted(s.shortName) + " cannot be opened" + Reason(opened));
    return Step::Close;
  }
  // A failed delete has said that nothing was changed: the record stays.
  if (outcome != app::SortOutcome::Sorted) return Step::Stay;
  s.count = s.file.Count();
  if (s.count == 0) {
    Complain("The record is deleted. Data File " + Quoted(s.shortName) + " has no trips left.");
    return Step::Close;
  }
  ShowRecordSlot(s.title, s.title.countCol, s.count);
  s.current = 1;
  return Step::Show;
}

void Chart(EditSession& s) {
  tui::GoToField(tui::CurrentFormObject());  // what is typed in the date counts
  // A date that is no day of the calendar (02-30, month 13, blank) would be
  // charted as some other day: it is named, and the cursor goes to it.
  if (!app::IsValidDate(s.rec.TripDate())) {
    tui::SelectWindow(s.form);
    tui::GoToField(1);
    return;
  }
  std::string location = s.state.CurrentLocation;
  s.showChart(s.state, s.rec.TripDate(), location);
  tui::SelectWindow(s.form);
}

void Close(EditSession& s) {
  s.file.Close();
  if (s.form != 0) tui::CloseWindow(s.form);
  s.form = 0;
}

void Run(EditSession& s) {
  if (!Open(s)) {
    Close(s);
    return;
  }
  Step step = Step::Show;
  for (;;) {
    if (step == Step::Close) break;
    if (step == Step::Show && !ShowRecord(s)) break;
    step = Step::Stay;
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED) {
      step = Changed(s) ? LeaveChanged(s, false) : Step::Close;
      continue;
    }
    if (event == tui::EV_F1) {
      app::ShowHelpTopic(EDIT_FORM_HELP_TOPIC);
      continue;
    }
    bool page = event == tui::EV_PGUP || event == tui::EV_PGDN;
    int hotKey = event == tui::EV_HOTKEY ? tui::GetEvent(tui::Q_HOTKEY) : 0;
    if (page || hotKey == tui::scan::F2) {
      if (!Validated(s)) continue;
      step = page ? Page(s, event == tui::EV_PGUP ? -1 : 1) : EditComments(s);
    } else if (hotKey == tui::scan::F5) {
      step = Delete(s);
    } else if (hotKey == tui::scan::F10) {
      Chart(s);
    }
  }
  Close(s);
}

}  // namespace

void EditModifyForm(app::AppState& state, app::ShowChart showChart) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, true);
  if (!check.ok) return;
  if (!CheckModifyPassword(state, "Password Entry", "Enter Password :")) return;
  EditSession session{state, showChart, check.shortName};
  Run(session);
}

}  // namespace records
