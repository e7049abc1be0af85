/*
 * Puts the contact panel on screen and ties its form to the bytes of the caller's entry, where the
 * Add and Change loops then find both the typed text and the chosen action. OpenContactForm has to
 * succeed before the other functions are of use. The loops then clear the action before each wait
 * for an event, and CloseContactForm ends the session.
 */
#include "phonebook/contactform.h"

#include "app/dialogs.h"
#include "phonebook/notices.h"
#include "tui/tui.h"

namespace phonebook {
namespace {

constexpr int PANEL_ROWS = 17;
// The entry number stands on the rule above the buttons: the lower border
// line of a 13-row window centred like the panel.
constexpr int NUMBER_ROWS = 13;
constexpr int NUMBER_COLUMN = 5;
constexpr tui::Attr TITLE_ATTR = 0x13;
constexpr tui::Attr NUMBER_ATTR = 0x1E;
constexpr tui::Attr KEYS_ATTR = 0x1E;
constexpr const char* KEYS_LINE =
    "Quit: ESC    Move: Enter, TAB or Alt-Letter    PgDown = Save/Advance Rec";

// Pads but never cuts: 3 at width 5 becomes four blanks and the digit, while 123456 comes back
// whole and makes the text longer.
std::string RightAligned(long n, std::size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

bool OpenContactForm(ContactForm& form, const std::string& title, const PhoneResources& resources) {
  form.panel = tui::ShowHelp(CONTACT_PANEL, resources.HelpContext);
  // A window can exist although the toolkit reports an error, so it is closed here, and the zeroed
  // panel makes a later CloseContactForm do nothing.
  if (form.panel == 0 || tui::ToolkitError() != 0) {
    if (form.panel != 0) tui::CloseWindow(form.panel);
    form.panel = 0;
    Complain("The contact form cannot be shown: \"" + ShortName(resources.HelpContext.FileName) +
             "\" is missing or damaged");
    return false;
  }
  app::WindowTitle(PANEL_ROWS, 0, 2, 0, TITLE_ATTR, title);
  tui::PrintAt(1, 3, KEYS_ATTR, KEYS_LINE);
  tui::SetFormMask(19, "999-999-9999");
  tui::SetFormMask(20, "99/99/99");
  if (tui::LoadForm(resources.ResourceFile, CONTACT_FORM_RESOURCE, form.panel) != 0) {
    tui::CloseWindow(form.panel);
    form.panel = 0;
    Complain("The contact form cannot be loaded from \"" + ShortName(resources.ResourceFile) +
             "\"");
    return false;
  }
  form.entry.fill(0);
  tui::BindFormBuffer(form.panel, form.entry);
  tui::RefreshForm();
  tui::SetEnterEndsForm(false);
  return true;
}

void CloseContactForm(ContactForm& form) {
  if (form.panel != 0) tui::CloseWindow(form.panel);
  form.panel = 0;
}

void ShowEntryNumber(long number, long count) {
  std::string text = "Rec:" + RightAligned(number, 5);
  if (count > 0) text += " of" + RightAligned(count, 5);
  app::WindowTitle(NUMBER_ROWS, 0, 3, NUMBER_COLUMN, NUMBER_ATTR, text);
}

void ClearFormAction(ContactForm& form) {
  // Without a pending action the button group is left alone, which spares a redraw on each pass of
  // the event loop.
  if (GetFormAction(form.entry) == ACTION_NONE) return;
  tui::SetFieldValueStep(SAVE_BUTTON, 0);  // value 0, the group redrawn
}

void FocusFirstField() { tui::GoToField(FIRST_FIELD); }

}  // namespace phonebook
