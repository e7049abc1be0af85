#include "records/dataentry.h"

#include <string>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "records/comments.h"
#include "records/recordtitle.h"
#include "records/validate.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr tui::Attr LEGEND_ATTR = 0x13;    // cyan on blue
constexpr tui::Attr KEY_ATTR = 0x1E;       // yellow on blue
constexpr tui::Attr TITLE_ATTR = 0x13;     // cyan on blue, as the brackets
constexpr tui::Attr QUESTION_ATTR = 0x70;  // black on grey
constexpr tui::Attr BUTTON_ATTR = 0x7F;    // white on grey

constexpr int FORM_ROWS = 25;

void DrawFieldLegend() {
  tui::PrintAt(22, 3, LEGEND_ATTR,
               "       - Enter Comments / Save                        - Help        - Quit");
  tui::PrintAt(22, 3, KEY_ATTR, "PgDown");
  tui::PrintAt(22, 54, KEY_ATTR, "F1");
  tui::PrintAt(22, 67, KEY_ATTR, "ESC");
  tui::PrintAt(23, 56, LEGEND_ATTR, std::string(23, ' '));
}

// While the comments are typed: PgDown saves, F1 shows the editor's keys.
void DrawCommentsLegend() {
  tui::PrintAt(22, 12, LEGEND_ATTR, "Save Record/Advance" + std::string(36, ' '));
  tui::PrintAt(23, 59, LEGEND_ATTR, "- Help / Edit Keys  ");
  tui::PrintAt(23, 56, KEY_ATTR, "F1");
}

// The number the next trip will take, right-aligned after "Rec :" on the
// bottom border.
void ShowRecordNumber(const std::string& shortName, long number) {
  const RecordTitle title = ShowRecordTitle(shortName, number, false, TITLE_ATTR);
  ShowRecordSlot(title, title.numberCol, number);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

using app::Complain;

// " (No space left on device)", or nothing when there is no reason to give.
std::string Reason(const tui::FileStatus& status) {
  return status ? std::string() : " (" + status.Why() + ")";
}

// Adds the trip at the end of the log as it is now (another Creelbox on the
// same log may have added trips since the number was shown) and pushes it to
// the disk. A failure leaves the records already in the file as they were:
// the write only ever touches the bytes of the new record, and a part-written
// one is taken away.
bool SaveTrip(app::TripFile& file, const std::string& shortName, long& number,
              const app::TripRecord& rec) {
  tui::FileStatus status;
  auto result = file.Append(rec, number, status);
  if (result == app::TripFile::AppendResult::Ok) return true;
  if (result == app::TripFile::AppendResult::Recreated) {
    Complain(shortName + " was removed; it now holds this trip");
    return true;
  }
  if (result == app::TripFile::AppendResult::Busy) {
    Complain(app::FILE_IN_USE_MESSAGE);
    return false;
  }
  Complain("Trip not saved: cannot write " + Quoted(shortName) + Reason(status));
  return false;
}

// Bytes after the last whole trip (a log cut short, or written by another
// program) would be overwritten by the next trip: they are copied beside the
// log first, and the user is told where.
bool KeepExtraBytes(app::TripFile& file, const std::string& shortName) {
  long extra = file.ExtraBytes();
  if (extra == 0) return true;
  std::string kept;
  if (tui::FileStatus s = file.KeepExtraBytes(kept); !s) {
    Complain("Data File " + Quoted(shortName) + " ends with " + std::to_string(extra) +
             " bytes that are not a whole trip, and they cannot be kept (" + s.Why() +
             "): no trip is saved");
    return false;
  }
  std::string keptShort = kept.substr(kept.rfind('/') + 1);
  Complain("Data File " + Quoted(shortName) + " ended with " + std::to_string(extra) +
           " bytes that are not a whole trip. They are kept in " + Quoted(keptShort) +
           "; your trips are as they were.");
  return true;
}

// The form while it is open: the log, the trip on the screen as typed and as
// it was shown (to tell whether anything was typed since), and the number it
// will take.
struct EntrySession {
  const app::AppState& state;
  std::string shortName;
  app::TripFile file{};
  app::TripRecord rec{};
  app::TripRecord shown{};
  int form = 0;
  long number = 0;
};

enum class Step { Stay, NextTrip, Close };

bool Open(EntrySession& s) {
  s.form = tui::ShowHelp(TRIP_FORM_SCREEN, s.state.HelpContext);
  if (s.form == 0 || tui::ToolkitError() != 0) {
    Complain("The trip form cannot be shown: " + Quoted(s.state.HelpContext.FileName) +
             " is missing or damaged");
    return false;
  }
  app::WindowTitle(FORM_ROWS, 80, 2, 0, TITLE_ATTR, "Data Entry Form");

  tui::SetFormMask(19, "999-999-9999");
  tui::SetFormMask(20, "99/99/99");
  s.rec = app::NewTripRecord(s.state.TodayDate);
  if (tui::LoadForm(s.state.ResourceFile, TRIP_FORM_RESOURCE, s.form) != 0) {
    Complain("The trip form cannot be loaded from " + Quoted(s.state.ResourceFile));
    return false;
  }
  tui::BindFormBuffer(s.form, s.rec.Bytes);
  tui::SetEnterEndsForm(false);

  // The log is created here when it does not exist yet, and stays open while
  // the form is.
  if (tui::FileStatus status = s.file.Open(s.state.CurrentFile, true); !status) {
    Complain("Data File " + Quoted(s.shortName) + " cannot be opened or created" + Reason(status));
    return false;
  }
  return KeepExtraBytes(s.file, s.shortName);
}

void Close(EntrySession& s) {
  s.file.Close();
  if (s.form != 0) tui::CloseWindow(s.form);
  s.form = 0;
}

void StartTrip(EntrySession& s) {
  DrawFieldLegend();
  s.rec = app::NewTripRecord(s.state.TodayDate);
  tui::RefreshForm();
  int lastKey = 0;
  CommentsBox(s.rec, -1, lastKey);
  tui::GoToField(1);
  s.number = s.file.Count() + 1;
  ShowRecordNumber(s.shortName, s.number);
  s.shown = s.rec;
}

// Whether anything was typed since the trip was shown.
bool Typed(EntrySession& s) { return FormChanged(s.rec, s.shown); }

// The checks of the trip; a failed one has been said and has the focus.
bool Validated(EntrySession& s) { return ValidateOnForm(s.rec); }

// Appends the trip; a failure has been said and the trip stays on the form.
bool Save(EntrySession& s) {
  if (SaveTrip(s.file, s.shortName, s.number, s.rec)) return true;
  s.number = s.file.Count() + 1;
  ShowRecordNumber(s.shortName, s.number);
  // Back in the fields, where PgDn opens the comments first: the legend says so.
  DrawFieldLegend();
  tui::GoToField(1);
  return false;
}

// PgDn: the checks, the comments, then the trip is saved and the next begins.
// Esc in the comments asks before a typed trip is dropped; Cancel goes back
// to the comments.
Step PageDown(EntrySession& s) {
  DrawCommentsLegend();
  if (!Validated(s)) return Step::Stay;
  for (;;) {
    int lastKey = 0;
    CommentsBox(s.rec, 0, lastKey);
    if (lastKey != KEY_ESC) break;
    if (!Typed(s)) return Step::Close;
    switch (AskSaveTrip()) {
      case SaveAnswer::Leave:
        return Step::Close;
      case SaveAnswer::Save:
        return Save(s) ? Step::Close : Step::Stay;
      case SaveAnswer::Stay:
        tui::SelectWindow(s.form);
        break;
    }
  }
  return Save(s) ? Step::NextTrip : Step::Stay;
}

// Esc, the right button or the close box: at once when nothing was typed,
// else after "Save this trip?".
Step Leave(EntrySession& s) {
  if (!Typed(s)) return Step::Close;
  SaveAnswer answer = AskSaveTrip();
  tui::SelectWindow(s.form);
  if (answer == SaveAnswer::Leave) return Step::Close;
  if (answer == SaveAnswer::Stay) return Step::Stay;
  return Validated(s) && Save(s) ? Step::Close : Step::Stay;
}

void Run(EntrySession& s) {
  for (;;) {
    StartTrip(s);
    Step step = Step::Stay;
    while (step == Step::Stay) {
      int event = tui::GetEvent(0);
      if (event == tui::EV_PGDN)
        step = PageDown(s);
      else if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED)
        step = Leave(s);
      else if (event == tui::EV_F1)
        app::ShowHelpTopic(DATA_ENTRY_HELP_TOPIC);
    }
    if (step == Step::Close) return;
  }
}

}  // namespace

SaveAnswer AskSaveTrip() {
  switch (tui::MessageBox(0, 0, QUESTION_ATTR, BUTTON_ATTR, "Save this trip?", "Yes", "Y", "No",
                          "N", "Cancel", "C")) {
    case 1:
      return SaveAnswer::Save;
    case 2:
      return SaveAnswer::Leave;
    default:  // Cancel, or Esc on the question
      return SaveAnswer::Stay;
  }
}

void DataEntryForm(const app::AppState& state) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, false);
  if (!check.ok) return;
  EntrySession s{state, check.shortName};
  if (Open(s)) Run(s);
  Close(s);
}

}  // namespace records
