/*
 * Draws a pop-up list in two columns, moves one highlight through it by keys, wheel and letters,
 * and hands back a field number. Entries run one ahead of fields because entry 0 stands for no
 * field, so the loop adds one to the field it is given and takes it off the one it returns. A
 * separate function without side effects works out movement, and the loop then repaints just the
 * old and the new entry. The mouse zones are placed from the displayed window's position and
 * cleared before the window closes.
 */
#include "records/fieldchooser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/dialogs.h"
#include "app/triprecord.h"
#include "records/findtrips.h"
#include "records/tripfilter.h"
#include "tui/tui.h"

namespace records {
namespace {

constexpr int ENTRIES = FILTER_FIELDS + 1;  // "(none)" and the fields
// Rounded up, so the left column takes the odd entry: 29 entries give 15 on the left (0 to 14) and
// 14 on the right.
constexpr int PER_COLUMN = (ENTRIES + 1) / 2;
constexpr int ENTRY_WIDTH = 20;
constexpr int ROWS = PER_COLUMN + 2, COLS = 2 * ENTRY_WIDTH + 4;
constexpr tui::Attr TEXT_ATTR = 0x70;     // black on light grey, as a pop-up menu
constexpr tui::Attr CURRENT_ATTR = 0x1F;  // bright white on blue
constexpr tui::Attr TITLE_ATTR = 0x70;

int Column(int entry) { return entry < PER_COLUMN ? 2 : 2 + ENTRY_WIDTH + 1; }
int Row(int entry) { return entry % PER_COLUMN + 1; }

std::string EntryText(int entry) {
  std::string text = entry == 0 ? NO_FIELD : FieldLabel(app::TripField(entry - 1));
  // Padded or cut to the full width, so the highlight covers the whole entry.
  text.resize(ENTRY_WIDTH, ' ');
  return text;
}

void DrawEntry(int entry, bool current) {
  tui::PrintAt(Row(entry), Column(entry), current ? CURRENT_ATTR : TEXT_ATTR, EntryText(entry));
}

// The next entry after `entry` whose text starts with the letter.
int EntryOfLetter(int entry, char letter) {
  // The last step comes back to the starting entry, so a lone match stays where it is.
  for (int step = 1; step <= ENTRIES; ++step) {
    int e = (entry + step) % ENTRIES;
    if (e > 0 && std::toupper(static_cast<unsigned char>(EntryText(e)[0])) ==
                     std::toupper(static_cast<unsigned char>(letter)))
      return e;
  }
  return entry;
}

}  // namespace

int FieldEntryAfterEvent(int entry, int event) {
  switch (event) {
    case tui::EV_UP:
    case tui::EV_WHEEL_UP:
      return std::max(entry - 1, 0);
    case tui::EV_DOWN:
    case tui::EV_WHEEL_DOWN:
      return std::min(entry + 1, ENTRIES - 1);
    case tui::EV_LEFT:
      return entry >= PER_COLUMN ? entry - PER_COLUMN : entry;
    case tui::EV_RIGHT:
      // Entry 14 has no neighbour on the right: 14 + 15 = 29 is past the end, so it goes to 28.
      return std::min(entry + PER_COLUMN, ENTRIES - 1);
    case tui::EV_HOME:
    case tui::EV_PGUP:
      return 0;
    case tui::EV_END:
    case tui::EV_PGDN:
      return ENTRIES - 1;
    default:
      return entry;
  }
}

int ChooseTripField(int current, int helpTopic) {
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, ROWS, COLS, TEXT_ATTR, 1, 1, 0, tui::WF_CLOSE);
  int entry = std::clamp(current + 1, 0, ENTRIES - 1);
  for (int e = 0; e < ENTRIES; ++e) DrawEntry(e, e == entry);
  tui::DisplayWindow(window, 0, 0, ROWS, COLS);
  app::WindowTitle(ROWS, COLS, 2, 0, TITLE_ATTR, "Field");
  tui::WindowInfo info = tui::GetWindowInfo(window);
  for (int e = 0; e < ENTRIES; ++e)
    tui::DefineMouseZone(e + 1, info.top + Row(e), info.left + Column(e), 1, ENTRY_WIDTH);
  tui::HideCursor();
  int chosen = FIELD_CHOICE_CANCELLED;
  for (bool done = false; !done;) {
    const tui::Event e = tui::NextEvent();
    const int event = e.code;
    int to = FieldEntryAfterEvent(entry, event);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON || event == tui::EV_CLOSED) {
      done = true;
    } else if (event == tui::EV_ENTER) {
      chosen = entry - 1;
      done = true;
    } else if (event == tui::EV_F1) {
      app::ShowHelpTopic(helpTopic);
      tui::SelectWindow(window);
      tui::HideCursor();
    } else if (event == tui::EV_ZONE_B_PRESS) {
      if (e.zone >= 1 && e.zone <= ENTRIES) {
        // Zones count from 1 and entry 0 is "(none)", hence 2 off: zone 1 gives -1,
        // FIELD_CHOICE_NONE, and zone 2 gives field 0.
        chosen = e.zone - 2;
        done = true;
      }
    } else if (event == tui::EV_KEY) {
      if (e.key.size() == 1 && std::isalpha(static_cast<unsigned char>(e.key[0])))
        to = EntryOfLetter(entry, e.key[0]);
    }
    if (!done && to != entry) {
      DrawEntry(entry, false);
      DrawEntry(to, true);
      entry = to;
    }
  }
  tui::ClearMouseZones();
  tui::CloseWindow(window);
  return chosen;
}

}  // namespace records
