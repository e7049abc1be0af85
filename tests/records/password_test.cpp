/*
 * Checks the password dialogs by queuing keys and looking at the result, the failure count, the
 * screen and the tones. The failure count lives in the application state and outlasts a dialog, so
 * a third wrong entry brings the lockout whether the tries were made in one dialog or in several.
 * A normal lockout ends the program; a sweep limit makes it throw LockoutSwept after that many
 * sweeps, which lets most of the tests go on. The limit and the master password setting are global
 * to the process, so the fixture resets them around each test.
 */
#include "records/password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/tempdir.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace virt = tui::virt;

// Keys of one dialog, one byte a key: "\r" Enter (which also closes the
// "WRONG PASSWORD" message), "\x1b" Esc, "\b" Backspace, "\x19" Ctrl-Y.
enum class Result { Granted, Refused, Locked };

class Password : public testing_support::ScreenTest {
 protected:
  // Tests call this again between cases. It does not touch the state, so ModifyPassword and
  // PasswordFailures carry over unless a test assigns them.
  void SetUp() override {
    ScreenTest::SetUp();
    unsetenv("CREELBOX_MASTER_PASSWORD");
    records::SetLockoutSweepLimit(1);
  }
  void TearDown() override {
    unsetenv("CREELBOX_MASTER_PASSWORD");
    // A negative limit means none: the lockout runs to its real end. Left at 1, the setting would
    // reach other tests in the same process.
    records::SetLockoutSweepLimit(-1);
  }
  // Runs one dialog on the given keys, which must bring it to an end: if it asks for more,
  // ScriptExhausted is not caught here and fails the test.
  Result Check(const std::string& keys) {
    virt::Text(keys);
    try {
      return records::CheckModifyPassword(state, "Password Entry", "Enter Password :")
                 ? Result::Granted
                 : Result::Refused;
    } catch (const records::LockoutSwept&) {
      return Result::Locked;
    }
  }
  app::AppState state;
};

const char* Name(Result r) {
  return r == Result::Granted ? "granted" : r == Result::Refused ? "refused" : "locked";
}

}  // namespace

TEST_F(Password, DialogCasesAsKeySequences) {
  struct Case {
    const char* name;
    // At most 10 characters, because the padding is worked out as 10 minus the length in an
    // unsigned type.
    std::string password;  // ModifyPassword without its padding
    // Null and "" differ: with the variable unset the built-in master password applies, while an
    // empty value switches the master off. An empty entry does not match an empty master either,
    // so Enter alone is refused and counted.
    const char* master;    // CREELBOX_MASTER_PASSWORD, nullptr = not set
    int failuresBefore;
    // Some key strings are split in two after \x19 because a hex escape takes in every hex digit
    // that follows: "\x19bass" would read b and a as part of the number. A wrong try needs two \r,
    // one to submit and one to close the message, and leaves the entry as typed, so "BA\r\rSS\r"
    // ends up submitting BASS.
    std::vector<std::string> dialogs;  // the keys of each dialog in turn
    std::vector<Result> results;
    // A granted entry sets the count to 0, and Esc leaves it alone. After a lockout it is 2, not
    // 3: the third failure goes to the lockout without being added.
    int failuresAfter;
  } cases[] = {
      {"no password: granted without a dialog", "", nullptr, 0, {""}, {Result::Granted}, 0},
      {"the right password", "BASS", nullptr, 0, {"BASS\r"}, {Result::Granted}, 0},
      {"small letters are taken in capitals", "BASS", nullptr, 0, {"bass\r"}, {Result::Granted}, 0},
      {"accented small letters too (\u00e9t\u00e9 is \u00c9T\u00c9)",
       "\x90T\x90",
       nullptr,
       0,
       {"\x82t\x82\r"},
       {Result::Granted},
       0},
      {"a longer or shorter word is wrong",
       "BASS",
       nullptr,
       0,
       {"bas\r\r\x1b", "bassx\r\r\x1b"},
       {Result::Refused, Result::Refused},
       2},
      {"Backspace takes a character back", "BASS", nullptr, 0, {"bassx\b\r"}, {Result::Granted}, 0},
      {"wrong, then right in the same dialog",
       "BASS",
       nullptr,
       0,
       {"pike\r\r\x19"
        "bass\r"},
       {Result::Granted},
       0},
      {"the entry stays as typed after a wrong try",
       "BASS",
       nullptr,
       0,
       {"BA\r\rSS\r"},
       {Result::Granted},
       0},
      {"Esc refuses and keeps the count", "BASS", nullptr, 1, {"\x1b"}, {Result::Refused}, 1},
      {"wrong, Esc, wrong, Esc, wrong: the lockout",
       "BASS",
       nullptr,
       0,
       {"pike\r\r\x1b", "pike\r\r\x1b", "pike\r"},
       {Result::Refused, Result::Refused, Result::Locked},
       2},
      {"three wrong in one dialog: the lockout",
       "BASS",
       nullptr,
       0,
       {"a\r\rb\r\rc\r"},
       {Result::Locked},
       2},
      {"wrong, wrong, right, wrong: no lockout",
       "BASS",
       nullptr,
       0,
       {"a\r\r\x19"
        "b\r\r\x19"
        "bass\r",
        "a\r\r\x1b"},
       {Result::Granted, Result::Refused},
       1},
      {"the master password, and it resets the count",
       "BASS",
       nullptr,
       2,
       {"troutline\r"},
       {Result::Granted},
       0},
      {"the master password from the setting",
       "BASS",
       "walleye",
       0,
       {"WALLEYE\r"},
       {Result::Granted},
       0},
      {"the default master is off when the setting is",
       "BASS",
       "walleye",
       0,
       {"troutline\r\r\x1b"},
       {Result::Refused},
       1},
      {"an empty setting: no master password", "BASS", "", 0, {"\r\r\x1b"}, {Result::Refused}, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    // Has to come after SetUp(), which removes the variable.
    if (c.master) setenv("CREELBOX_MASTER_PASSWORD", c.master, 1);
    state.ModifyPassword = c.password + std::string(10 - c.password.size(), ' ');
    state.PasswordFailures = c.failuresBefore;
    // The dialogs of a case share one state: "pike" in two dialogs makes the count 2, and the
    // third wrong entry locks.
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
      Result got = Check(c.dialogs[i]);
      EXPECT_EQ(Name(got), Name(c.results[i])) << c.name << ", dialog " << i + 1;
    }
    EXPECT_EQ(state.PasswordFailures, c.failuresAfter) << c.name;
    // Keys left over would mean that a dialog ended sooner than the case assumes, even if its
    // result was right.
    EXPECT_EQ(virt::Pending(), 0u) << c.name << ": keys left over";
    // The lockout is left by an exception in the middle of its display, so the windows are not
    // checked in that case.
    if (c.results.back() != Result::Locked) {
      EXPECT_EQ(tui::StackDepth(), 0) << c.name << ": a window left open";
    }
  }
}

TEST_F(Password, TheDialogShowsOnlyMaskCharactersAndItsTexts) {
  state.ModifyPassword = "BASS      ";
  // No Enter follows, so the dialog is still open with four characters typed when the script ends.
  virt::Text("bass");
  EXPECT_THROW(records::CheckModifyPassword(state, "Password Entry", "Enter Password :"),
               tui::screen::ScriptExhausted);
  std::string screen = virt::ScreenDump();
  EXPECT_EQ(screen.find("BASS"), std::string::npos);
  EXPECT_EQ(screen.find("bass"), std::string::npos);
  EXPECT_NE(screen.find("Enter Password : ****"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ESC = Abort"), std::string::npos);
  EXPECT_NE(screen.find("[ Password Entry ]"), std::string::npos) << screen;
  // 6 rows by 16 + 17 columns, centred: the prompt at row 2, column 3.
  tui::WindowInfo w = tui::GetWindowInfo(tui::CurrentWindow());
  EXPECT_EQ(w.height, 6);
  // The 16 of the prompt "Enter Password :" and 17 more.
  EXPECT_EQ(w.width, 33);
  int row = w.top + 2, col = w.left + 3;
  EXPECT_EQ(virt::RowText(row, col, 16), "Enter Password :");
  EXPECT_EQ(virt::AttrAt(row, col), 0x4F);
  // The entry begins 17 columns after the prompt: its 16 characters and a blank.
  EXPECT_EQ(virt::AttrAt(row, col + 17), 0x0B) << "the entry in light cyan on black";
  EXPECT_EQ(virt::RowText(row + 2, col, 11), "ESC = Abort");
  EXPECT_EQ(virt::AttrAt(row + 2, col), 0x4E);
  // The cursor stands at the edit position, after the four characters typed.
  EXPECT_TRUE(tui::screen::CursorShown());
  EXPECT_EQ(tui::screen::CursorRow(), row);
  EXPECT_EQ(tui::screen::CursorCol(), col + 17 + 4);
}

// The cursor is at the edit position from the start and after a wrong
// password's message, in both dialogs.
TEST_F(Password, TheEntryShowsTheCursorAtItsEditPosition) {
  state.ModifyPassword = "BASS      ";
  // The expected offsets are 0, 4 and 2. After "pike" and the closed message it is 4, since a
  // refused entry keeps its text and the cursor stays behind it.
  for (const char* keys : {"", "pike\r\r", "ba"}) {
    SCOPED_TRACE(keys);
    SetUp();
    virt::Text(keys);
    EXPECT_THROW(records::CheckModifyPassword(state, "Password Entry", "Enter Password :"),
                 tui::screen::ScriptExhausted);
    tui::WindowInfo w = tui::GetWindowInfo(tui::CurrentWindow());
    const int typed = std::string(keys) == "ba" ? 2 : std::string(keys).empty() ? 0 : 4;
    EXPECT_TRUE(tui::screen::CursorShown());
    EXPECT_EQ(tui::screen::CursorRow(), w.top + 2);
    EXPECT_EQ(tui::screen::CursorCol(), w.left + 3 + 17 + typed);
  }
  SetUp();
  // With no password set, SetModifyPassword skips the question for the current one, so the "w"
  // goes into the new password.
  state.ModifyPassword = std::string(10, ' ');
  virt::Text("w");
  EXPECT_THROW(records::SetModifyPassword(state), tui::screen::ScriptExhausted);
  tui::WindowInfo w = tui::GetWindowInfo(tui::CurrentWindow());
  EXPECT_TRUE(tui::screen::CursorShown());
  EXPECT_EQ(tui::screen::CursorRow(), w.top + 2);
  // "Enter New Password :" has 20 characters and a blank follows, hence 21, plus one for the
  // character typed.
  EXPECT_EQ(tui::screen::CursorCol(), w.left + 3 + 21 + 1);
}

TEST_F(Password, TheLockoutScreenSweepsAndReadsNoKey) {
  state.ModifyPassword = "BASS      ";
  // Two failures are already counted, so the single wrong entry below brings the lockout.
  state.PasswordFailures = 2;
  records::SetLockoutSweepLimit(2);
  virt::Text("pike\r");
  virt::Text("bass\r");  // never read
  long before = 0;
  try {
    before = virt::NowMs();
    records::CheckModifyPassword(state, "Password Entry", "Enter Password :");
    ADD_FAILURE() << "the dialog returned";
  } catch (const records::LockoutSwept&) {
  }
  // The five keys are "bass" and Enter, still waiting in the queue.
  EXPECT_EQ(virt::Pending(), 5u) << "no key read after the lockout began";
  std::string screen = virt::ScreenDump();
  for (const char* text :
       {"W A R N I N G !", "* EXCESSIVE PASSWORD FAILURES *",
        "Security Violation - System Lockout Activated", "You Must Reboot the Computer !"})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  EXPECT_EQ(virt::RowText(1), std::string(80, ' ')) << "the rest of the screen is cleared";
  EXPECT_EQ(virt::AttrAt(1, 1), 0x00);
  std::size_t warn = virt::RowText(11).find("W A R N I N G !");
  ASSERT_NE(warn, std::string::npos) << virt::RowText(11);
  // The position found in the string counts from 0 and screen columns from 1, hence the + 1.
  EXPECT_EQ(virt::AttrAt(11, int(warn) + 1), 0xCF);
  const auto& tones = virt::Tones();
  ASSERT_EQ(tones.size(), 62u) << "two sweeps of 31 tones";
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // Each sweep climbs from 300 Hz in steps of 49 to 300 + 49 * 30 = 1770; tone 31 is the first
    // of the second sweep and is back at 300.
    EXPECT_EQ(tones[i].hz, 300 + 49 * int(i % 31)) << i;
    EXPECT_EQ(tones[i].ms, 16);
  }
  EXPECT_GE(virt::NowMs() - before, 1000 + 62 * 16) << "it sleeps: a second, then each tone";
}

// After its tones the lockout ends the program: its message for standard
// error, exit status 1 (under the test backend a fatal error is thrown), and
// no key was read meanwhile.
TEST_F(Password, TheLockoutEndsTheProgramAfterItsTones) {
  state.ModifyPassword = "BASS      ";
  state.PasswordFailures = 2;
  // Lifts the limit that SetUp() has set, so the lockout is not cut short and goes on to its fatal
  // error.
  records::SetLockoutSweepLimit(-1);
  virt::Text("pike\r");
  virt::Text("bass\r");  // never read
  const long before = virt::NowMs();
  try {
    records::CheckModifyPassword(state, "Password Entry", "Enter Password :");
    ADD_FAILURE() << "the dialog returned";
  } catch (const tui::screen::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("You Must Reboot the Computer !"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(virt::Pending(), 5u) << "no key read after the lockout began";
  EXPECT_EQ(virt::Tones().size(), 8u * 31u);
  const long took = virt::NowMs() - before;
  // Eight sweeps are 248 tones of 16 ms, 3968 ms, and with the first second 4968, well below the
  // upper bound.
  EXPECT_GE(took, 1000 + 8 * 31 * 16);
  EXPECT_LT(took, 10000) << "it ends within seconds";
}

TEST_F(Password, SettingAPasswordSavesItAndAnEmptyOneSwitchesTheLockOff) {
  testing_support::TempDir dir;
  // No password yet: straight to the new one.
  virt::Text("walleye\r");
  records::SetModifyPassword(state);
  EXPECT_EQ(state.ModifyPassword, "WALLEYE   ");
  app::AppState read;
  // Read into a second state, so the value can only have come from the saved configuration and not
  // from memory.
  app::ReadConfiguration(read);
  EXPECT_EQ(read.ModifyPassword, "WALLEYE   ") << "saved at once";

  // Esc in either dialog changes nothing.
  virt::Text("walleye\r\x1b");
  records::SetModifyPassword(state);
  EXPECT_EQ(state.ModifyPassword, "WALLEYE   ");

  // The current password, then Enter on an empty entry: the lock is off.
  virt::Text("walleye\r\r");
  records::SetModifyPassword(state);
  EXPECT_EQ(state.ModifyPassword, std::string(10, ' '));
  // The second state still holds WALLEYE from the first reading, so blanks here prove that the
  // cleared password was saved and overwrites the old one.
  app::ReadConfiguration(read);
  EXPECT_EQ(read.ModifyPassword, std::string(10, ' '));
  // Granted with an empty key queue: a dialog would have thrown for want of keys.
  EXPECT_TRUE(records::CheckModifyPassword(state, "Password Entry", "Enter Password :"));
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST_F(Password, TheNewPasswordDialogHasItsTexts) {
  // One character and no Enter keep the dialog open; it shows as a single mask character.
  virt::Text("x");
  EXPECT_THROW(records::SetModifyPassword(state), tui::screen::ScriptExhausted);
  std::string screen = virt::ScreenDump();
  for (const char* text : {"[ Set Password for Modify ]", "Enter New Password : *", "ESC = Abort",
                           "ENTER with no password = OFF"})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
}
