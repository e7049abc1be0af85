#include "records/password.h"

#include <array>
#include <string>

#include "app/config.h"
#include "app/dialogs.h"
#include "tui/tui.h"
#include "tui/tui_bytes.h"

namespace records {
namespace {

constexpr int PASSWORD_WIDTH = app::CONFIG_PASSWORD_WIDTH;
constexpr tui::Attr ENTRY_ATTR = 0x0B;  // light cyan on black

constexpr tui::Attr CHECK_ATTR = 0x4F;      // white on red
constexpr tui::Attr CHECK_KEY_ATTR = 0x4E;  // yellow on red
constexpr tui::Attr SET_ATTR = 0x2F;        // white on green
constexpr tui::Attr SET_KEY_ATTR = 0x2E;    // yellow on green

constexpr tui::Attr LOCKOUT_ATTR = 0x4F;
constexpr tui::Attr LOCKOUT_WARNING_ATTR = 0xCF;  // blinking white on red
constexpr tui::Attr LOCKOUT_NOTE_ATTR = 0x47;     // light grey on red

constexpr int SWEEP_FIRST_HZ = 300, SWEEP_STEP_HZ = 49, SWEEP_LIMIT_HZ = 1800;
constexpr int SWEEP_TONE_MS = 16;  // 0.3 clock ticks
// The sweep plays about four seconds; then the program ends, since nobody
// reboots a computer for a program in a terminal.
constexpr int LOCKOUT_SWEEPS = 8;
constexpr const char* LOCKOUT_EXIT_MESSAGE =
    "Security Violation - System Lockout Activated. You Must Reboot the Computer !";

int lockoutSweepLimit = -1;

// The password entry: what was typed is kept here and never drawn; the form
// object shows one mask character per typed character. The entry is a
// key-through object so that the form manager never holds the typed text.
struct PasswordEntry {
  int window = 0;
  int row = 2, col = 0;
  std::string typed;                                 // capitals, at most 10
  std::array<std::uint8_t, PASSWORD_WIDTH> shown{};  // the object's record

  void Show() {
    shown.fill(' ');
    for (std::size_t i = 0; i < typed.size(); ++i) shown[i] = std::uint8_t(PASSWORD_MASK_CHAR);
    // The cursor at the edit position, as on an input field.
    tui::SetKeyThroughCursor(1, int(typed.size()));
    tui::RefreshForm();
  }
  // The 10 characters of the entry, blank padded.
  std::string Text() const { return typed + std::string(PASSWORD_WIDTH - typed.size(), ' '); }
  // A key the object handed through: characters go in as capitals (the
  // upper-case type of a form field, accented letters too), Backspace takes
  // the last one back, Ctrl-Y clears the entry.
  void Key(const std::string& key) {
    if (key.size() != 1) return;
    auto ch = std::uint8_t(key[0]);
    if (ch == tui::key::BACKSPACE) {
      if (!typed.empty()) typed.pop_back();
    } else if (ch == tui::key::Ctrl('y')) {
      typed.clear();
    } else if (tui::key::Typable(ch)) {
      if (typed.size() < std::size_t(PASSWORD_WIDTH)) typed += tui::Cp437Upper(char(ch));
    }
    Show();
  }
};

// Opens a centred dialog window with the entry at row 2 after the prompt.
void OpenEntryDialog(PasswordEntry& entry, int rows, std::string_view title,
                     std::string_view prompt, tui::Attr attr, tui::Attr keyAttr,
                     std::string_view extraLine) {
  int cols = int(prompt.size()) + 17;
  entry.window = tui::NewWindowHandle();
  entry.col = int(prompt.size()) + 4;
  tui::DefineWindow(entry.window, rows, cols, attr, 2, 2, 0, tui::WF_CLOSE);
  tui::SelectWindow(entry.window);
  tui::BindFormBuffer(entry.window, entry.shown);
  entry.shown.fill(' ');
  tui::CreateKeyThrough(1, entry.row, entry.col, PASSWORD_WIDTH, ENTRY_ATTR, ENTRY_ATTR, ' ', 0);
  tui::PrintAt(2, 3, attr, prompt);
  tui::PrintAt(4, 3, keyAttr, "ESC = Abort");
  if (!extraLine.empty()) tui::PrintAt(5, 3, keyAttr, extraLine);
  tui::DisplayWindow(entry.window, 0, 0, rows, cols);
  app::WindowTitle(rows, cols, 0, 0, attr, "[ " + std::string(title) + " ]");
  tui::RefreshForm();
  tui::SetEnterEndsForm(true);
  entry.Show();
}

enum class EntryResult { Enter, Leave };

// Reads events until Enter or Esc (or the right mouse button); every other
// key goes to the entry, every other event is ignored.
EntryResult ReadEntry(PasswordEntry& entry) {
  for (;;) {
    int event = tui::GetEvent(0);
    if (event == tui::EV_ENTER) return EntryResult::Enter;
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) return EntryResult::Leave;
    if (event == tui::EV_KEY) entry.Key(tui::LastKey());
  }
}

}  // namespace

void SetLockoutSweepLimit(int sweeps) { lockoutSweepLimit = sweeps; }

void Lockout() {
  tui::FillScreen(1, 1, 25, 80, 0x00, ' ');
  tui::HideCursor();
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 8, 50, LOCKOUT_ATTR, 2, 0, 0, tui::WF_CLOSE);
  tui::PrintCentred(2, LOCKOUT_WARNING_ATTR, "W A R N I N G !");
  tui::PrintCentred(3, LOCKOUT_NOTE_ATTR, "* EXCESSIVE PASSWORD FAILURES *");
  tui::PrintCentred(5, LOCKOUT_ATTR, "Security Violation - System Lockout Activated");
  tui::PrintCentred(6, LOCKOUT_ATTR, "You Must Reboot the Computer !");
  tui::DisplayWindow(window, 0, 0, 8, 50);
  tui::HideCursor();
  // Each tone sleeps for its length (the terminal gets one bell for the
  // sweep), so the sweep costs no processor time; signals from outside are
  // still handled while it sleeps. No key is read: no more tries in this run.
  tui::Delay(1000);
  for (int sweep = 0; sweep < LOCKOUT_SWEEPS; ++sweep) {
    if (lockoutSweepLimit >= 0 && sweep >= lockoutSweepLimit) throw LockoutSwept{};
    for (int hz = SWEEP_FIRST_HZ; hz <= SWEEP_LIMIT_HZ; hz += SWEEP_STEP_HZ)
      tui::Tone(hz, SWEEP_TONE_MS);
  }
  tui::FatalExit(LOCKOUT_EXIT_MESSAGE);
}

bool CheckModifyPassword(app::AppState& state, std::string_view title, std::string_view prompt) {
  if (tui::TrimRight(state.ModifyPassword).empty()) return true;
  PasswordEntry entry;
  OpenEntryDialog(entry, 6, title, prompt, CHECK_ATTR, CHECK_KEY_ATTR, {});
  tui::WindowGuard dialog(entry.window);
  // The entry is in capitals, so the master password setting is taken so too.
  std::string master = app::MasterPassword();
  for (char& c : master)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  bool granted = false;
  while (ReadEntry(entry) == EntryResult::Enter) {
    std::string typed = entry.Text();
    if (typed == state.ModifyPassword || (!master.empty() && typed == master)) {
      state.PasswordFailures = 0;
      granted = true;
      break;
    }
    app::Beep();
    if (state.PasswordFailures >= 2) Lockout();
    app::ShowMessage("WRONG PASSWORD, Try Again!");
    ++state.PasswordFailures;
    tui::SelectWindow(entry.window);
    entry.Show();
  }
  return granted;
}

void SetModifyPassword(app::AppState& state) {
  if (!CheckModifyPassword(state, "Set Password for Modify", "Enter Current Password :")) return;
  PasswordEntry entry;
  OpenEntryDialog(entry, 7, "Set Password for Modify", "Enter New Password :", SET_ATTR,
                  SET_KEY_ATTR, "ENTER with no password = OFF");
  tui::WindowGuard dialog(entry.window);
  bool entered = ReadEntry(entry) == EntryResult::Enter;
  dialog.Close();
  if (!entered) return;
  state.ModifyPassword = entry.Text();
  app::SaveConfiguration(app::SAVE_PASSWORD, state.CurrentFile, state);
}

}  // namespace records
