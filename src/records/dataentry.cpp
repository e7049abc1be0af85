#include "records/dataentry.h"

#include <string>

#include "app/datafile.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "records/comments.h"
#include "records/validate.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr tui::Attr LEGEND_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr KEY_ATTR = 0x1E;     // yellow on blue
constexpr tui::Attr TITLE_ATTR = 0x13;   // cyan on blue, as the brackets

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
// bottom border. Five places hold every number below 100,000; a larger one
// gets the room it needs, so it never runs over the frame.
void ShowRecordNumber(const std::string& shortName, long number) {
  std::string text = std::to_string(number);
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), ' ');
  else if (text.size() > 5)
    text.insert(0, 1, ' ');
  app::WindowTitle(FORM_ROWS, 80, 3, 3, TITLE_ATTR, shortName + "     Rec :" + text);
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

}  // namespace

void DataEntryForm(const app::AppState& state) {
  app::DataFileCheck check = app::CheckDataFile(state.CurrentFile, false);
  if (!check.ok) return;
  const std::string& shortName = check.shortName;

  int form = tui::ShowHelp(TRIP_FORM_SCREEN, state.HelpContext);
  if (form == 0 || tui::ToolkitError() != 0) {
    Complain("The trip form cannot be shown: " + Quoted(state.HelpContext.FileName) +
             " is missing or damaged");
    return;
  }
  app::WindowTitle(FORM_ROWS, 80, 2, 0, TITLE_ATTR, "Data Entry Form");

  tui::SetFormMask(19, "999-999-9999");
  tui::SetFormMask(20, "99/99/99");
  app::TripRecord rec = app::NewTripRecord(state.TodayDate);
  if (tui::LoadForm(state.ResourceFile, TRIP_FORM_RESOURCE, form) != 0) {
    Complain("The trip form cannot be loaded from " + Quoted(state.ResourceFile));
    tui::CloseWindow(form);
    return;
  }
  tui::BindFormBuffer(form, rec.Bytes);
  tui::SetEnterEndsForm(false);

  // The log is created here when it does not exist yet, and stays open while
  // the form is.
  app::TripFile file;
  if (tui::FileStatus s = file.Open(state.CurrentFile, true); !s) {
    Complain("Data File " + Quoted(shortName) + " cannot be opened or created" + Reason(s));
    tui::CloseWindow(form);
    return;
  }
  if (!KeepExtraBytes(file, shortName)) {
    file.Close();
    tui::CloseWindow(form);
    return;
  }

  for (;;) {
    DrawFieldLegend();
    rec = app::NewTripRecord(state.TodayDate);
    tui::RefreshForm();
    int lastKey = 0;
    CommentsBox(rec, -1, lastKey);
    tui::GoToField(1);
    long number = file.Count() + 1;
    ShowRecordNumber(shortName, number);

    bool next = false;
    while (!next) {
      int event = tui::GetEvent(0);
      if (event == tui::EV_PGDN) {
        tui::GoToField(1);  // stores the field being edited
        DrawCommentsLegend();
        int focus = 0;
        bool valid = ValidateTrip(rec, focus);
        tui::RefreshForm();  // shows the weights as normalised
        if (!valid) {
          tui::GoToField(focus);
          continue;
        }
        CommentsBox(rec, 0, lastKey);
        if (lastKey == KEY_ESC) {
          file.Close();
          tui::CloseWindow(form);
          return;
        }
        if (SaveTrip(file, shortName, number, rec)) {
          next = true;
        } else {
          number = file.Count() + 1;
          ShowRecordNumber(shortName, number);
          tui::GoToField(1);
        }
      } else if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) {
        file.Close();
        tui::CloseWindow(form);
        return;
      } else if (event == tui::EV_F1) {
        app::ShowHelpTopic(DATA_ENTRY_HELP_TOPIC);
      }
    }
  }
}

}  // namespace records
