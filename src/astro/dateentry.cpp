/*
 * Asks for a date in a form taken from the help library and changes the caller's text only when
 * Enter is pressed on a valid date.
 */
#include "astro/dateentry.h"

#include <array>
#include <cstdint>

#include "app/dates.h"
#include "app/dialogs.h"

namespace astro {

using app::IsValidDate;

void DateEntryDialog(std::string& dateText, const tui::HelpContext& help) {
  // A handle of 0 means there is no such topic; dateText then stays as it was.
  int window = tui::ShowHelp(DATE_ENTRY_TOPIC, help);
  if (window == 0) {
    app::Beep();
    app::ShowMessage("The date entry window is missing from the help library");
    return;
  }
  constexpr int WIDTH = 10;
  constexpr tui::Attr FIELD = 11;
  std::array<std::uint8_t, WIDTH> buffer{};
  tui::SelectWindow(window);
  tui::BindFormBuffer(window, buffer);
  tui::CreateField(1, 2, 24, WIDTH, 0, FIELD, FIELD, ' ', 0, tui::TYPE_MASK_DATE);
  // The form shows what its bound buffer holds, so the text goes in before the refresh.
  tui::PutText(buffer.data(), WIDTH, dateText);
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);

  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) break;
    if (event != tui::EV_ENTER) continue;
    std::string typed = tui::GetText(buffer.data(), WIDTH);
    bool valid = IsValidDate(typed);
    // The message boxes may have redrawn the field: it keeps the typed text.
    tui::PutText(buffer.data(), WIDTH, typed);
    tui::SelectWindow(window);
    tui::RefreshForm();
    // An invalid date leaves the loop running, with the typed text still there to correct.
    if (valid) {
      dateText = typed;
      break;
    }
  }
  tui::CloseWindow(window);
}

}  // namespace astro
