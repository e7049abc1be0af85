// Phone > Add contacts: blank contact forms, one after another, each saved
// at the end of the directory with a beep.

#include "app/dialogs.h"
#include "phonebook/contactform.h"
#include "phonebook/notices.h"
#include "phonebook/phonebook.h"
#include "phonebook/phonefile.h"
#include "tui/tui.h"

namespace phonebook {

void AddContacts(const std::string& phoneFile, const PhoneResources& resources) {
  ContactForm form;
  if (!OpenContactForm(form, "Add Name / Address / Telephone", resources)) return;
  // The directory is made here when there is none yet, and stays locked
  // while contacts are added.
  DirectoryFile file;
  std::string error;
  if (!Opened(OpenForChanging(phoneFile, true, file, error), phoneFile, error) ||
      !KeepStrayBytes(file, phoneFile)) {
    CloseContactForm(form);
    return;
  }

  for (;;) {
    form.entry.fill(0);
    tui::RefreshForm();
    FocusFirstField();
    ShowEntryNumber(EntryCount(file) + 1);
    bool next = false;
    while (!next) {
      switch (GetFormAction(form.entry)) {
        case ACTION_SAVE:
          if (tui::FileStatus written = WriteEntry(file, EntryCount(file) + 1, form.entry)) {
            app::Beep();
            next = true;
          } else {
            Complain(CannotWrite("Entry not saved", phoneFile, written));
            FocusFirstField();
          }
          break;
        case ACTION_DELETE:
          app::ShowMessage("Delete not active in Add mode");
          FocusFirstField();
          break;
        case ACTION_QUIT:
          CloseDirectory(file);
          CloseContactForm(form);
          return;
        case ACTION_HELP:
          app::ShowHelpTopic(ADD_HELP_TOPIC);
          FocusFirstField();
          break;
        default:
          break;
      }
      if (next) break;
      ClearFormAction(form);
      const int event = tui::GetEvent(0);
      if (event == tui::EV_PGDN)
        SetFormAction(form.entry, ACTION_SAVE);
      else if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON)
        SetFormAction(form.entry, ACTION_QUIT);
      else if (event == tui::EV_F1)
        SetFormAction(form.entry, ACTION_HELP);
    }
  }
}

}  // namespace phonebook
