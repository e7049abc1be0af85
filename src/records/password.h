// The modify password: the dialog that guards changes to stored trips and the
// password command itself (menu choice 108), and the lockout that follows a
// third wrong password in a row.
#pragma once

#include <string_view>

#include "app/appstate.h"

namespace records {

// What each typed character of a password shows as.
constexpr char PASSWORD_MASK_CHAR = '*';

// The password dialog. Granted at once, with nothing shown, when no password
// is set (state.ModifyPassword all blanks). Otherwise the typed password (in
// capitals) must match ModifyPassword or the master password. A wrong one
// beeps and, the first and second time in a row (state.PasswordFailures),
// says "WRONG PASSWORD, Try Again!" and lets the user try again; the third
// locks the program. Esc or the right mouse button refuse.
bool CheckModifyPassword(app::AppState& state, std::string_view title, std::string_view prompt);

// "Set Password for Modify": the current password first, then the new one,
// typed once; Enter on an empty entry switches the lock off. The new password
// is saved at once (password-only save of the settings).
void SetModifyPassword(app::AppState& state);

// The lockout screen with its rising sweep for a few seconds, no key read;
// then the program ends with the terminal restored, the lockout's message on
// standard error and exit status 1. Never returns; a signal from outside
// (SIGTERM, SIGHUP) ends it sooner, the terminal restored too.
[[noreturn]] void Lockout();

// For tests: after this many sweeps Lockout throws LockoutSwept instead of
// playing on (-1, the default, plays them all and ends the program).
struct LockoutSwept {};
void SetLockoutSweepLimit(int sweeps);

}  // namespace records
