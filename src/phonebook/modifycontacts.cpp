// Phone > Change or delete contacts: the entries one at a time in the
// contact form, saved back in place, or deleted after a question (the
// directory is then sorted again).
#include <algorithm>

#include "app/dialogs.h"
#include "phonebook/contactform.h"
#include "phonebook/notices.h"
#include "phonebook/phonebook.h"
#include "phonebook/phonefile.h"
#include "phonebook/phonesort.h"
#include "tui/tui.h"

namespace phonebook {
namespace {

bool ConfirmDelete() {
  return tui::MessageBox(0, 0, 0x70, 0x7F, "Are you sure you want to delete this record?", "Cancel",
                         "C", "Yes", "Y") == 2;
}

// Shows entry `rec` of `count`; an entry that cannot be read shows blank.
void ShowEntry(ContactForm& form, const DirectoryFile& file, long rec, long count) {
  ShowEntryNumber(rec, count);
  if (!ReadEntry(file, rec, form.entry)) form.entry.fill(0);
  SetFormAction(form.entry, ACTION_NONE);
  tui::BindFormBuffer(form.panel, form.entry);
  tui::RefreshForm();
  tui::SetEnterEndsForm(false);
}

}  // namespace

void ModifyContacts(const std::string& phoneFile, const PhoneResources& resources) {
  ContactForm form;
  if (!OpenContactForm(form, "Modify Name / Address / Telephone", resources)) return;
  DirectoryFile file;
  std::string error;
  if (!Opened(OpenForChanging(phoneFile, false, file, error), phoneFile, error)) {
    CloseContactForm(form);
    return;
  }
  long count = EntryCount(file);
  if (count == 0)
    app::ShowMessage(NO_RECORDS_MESSAGE);
  else if (!KeepStrayBytes(file, phoneFile))
    count = 0;  // nothing may be changed
  long rec = 1;
  int lastEvent = 0;
  while (count > 0) {
    rec = rec < 1 ? count : rec > count ? 1 : rec;
    ShowEntry(form, file, rec, count);
    bool reread = false;
    while (!reread) {
      switch (GetFormAction(form.entry)) {
        case ACTION_SAVE:
          if (tui::FileStatus written = WriteEntry(file, rec, form.entry)) {
            rec += lastEvent == tui::EV_PGUP ? -1 : 1;
            reread = true;
          } else {
            Complain(CannotWrite("Entry not saved", phoneFile, written));
          }
          FocusFirstField();
          break;
        case ACTION_DELETE:
          if (ConfirmDelete()) {
            const long left = DeleteEntry(file, phoneFile, rec);
            if (left >= 0) {
              count = left;
              rec = std::min(rec, count);
            }
          }
          // Cancelled or not: the entry is read again, dropping what was typed.
          FocusFirstField();
          reread = true;
          break;
        case ACTION_QUIT:
          count = 0;
          reread = true;
          break;
        case ACTION_HELP:
          app::ShowHelpTopic(MODIFY_HELP_TOPIC);
          FocusFirstField();
          break;
        default:
          break;
      }
      if (reread) break;
      ClearFormAction(form);
      const int event = tui::GetEvent(0);
      lastEvent = event;
      if (event == tui::EV_PGUP || event == tui::EV_PGDN) {
        SetFormAction(form.entry, ACTION_SAVE);
      } else if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) {
        SetFormAction(form.entry, ACTION_QUIT);
      } else if (event == tui::EV_F1) {
        SetFormAction(form.entry, ACTION_HELP);
      } else if (event == tui::EV_UP || event == tui::EV_DOWN) {
        rec += event == tui::EV_UP ? -1 : 1;  // on without saving
        reread = true;
      }
    }
  }
  CloseDirectory(file);
  CloseContactForm(form);
}

}  // namespace phonebook
