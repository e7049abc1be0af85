// The command line: --help and --version print and exit 0 with no terminal,
// a bad command line gets the usage and status 2, one log name is taken as
// the current file; the manual pages are installed with the programs.
#include "main/commandline.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tempdir.h"

namespace {

namespace fs = std::filesystem;
using app::CommandLine;
using Action = app::CommandLine::Action;

// Each row is parsed on its own. A name given beside --help or a bad option is expected to be
// dropped, so logFile stays empty unless the action is Run. After "--" even "--help" counts as a
// name.
TEST(CommandLine, OptionsAndTheLogName) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string logFile;
  } cases[] = {
      {{}, Action::Run, ""},
      {{"BASS.DBF"}, Action::Run, "BASS.DBF"},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"BASS.DBF", "--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--bogus"}, Action::BadUsage, ""},
      {{"-x", "BASS.DBF"}, Action::BadUsage, ""},
      {{"A.DBF", "B.DBF"}, Action::BadUsage, ""},
      {{"--", "-odd.DBF"}, Action::Run, "-odd.DBF"},
      {{"--", "--help"}, Action::Run, "--help"},
      {{"-"}, Action::Run, "-"},  // a name, not an option
  };
  for (const Case& c : cases) {
    std::string shown;
    // The joined arguments label a failure, since the loop runs every row through the same
    // expectations.
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    CommandLine cl = app::ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.logFile, c.logFile);
    // The problem text and the action must agree: there is a message exactly when the action is
    // BadUsage.
    EXPECT_EQ(cl.problem.empty(), c.action != Action::BadUsage);
  }
}

TEST(CommandLine, MessagesShowNoControlCharacterOfTheArguments) {
  // They go to the terminal: an escape sequence typed or pasted into an
  // argument must not act on it.
  EXPECT_EQ(app::ParseCommandLine({"--\x1b]0;owned\x07"}).problem, "unknown option --?]0;owned?");
  // Only the escape byte becomes '?'. The printable "[2J" after it stays, so the user can still
  // recognise the name.
  EXPECT_EQ(app::LogFileProblem("LOG\x1b[2J"),
            "LOG?[2J is not a trip log: its name must end in .DBF");
  // This name ends in .DBF, so it gets past the ending check to the one for the directory. That
  // message quotes the argument twice, and both places must be cleaned.
  EXPECT_EQ(app::LogFileProblem("no\x1b[2J/NEW.DBF"),
            "no?[2J/NEW.DBF cannot be a trip log: there is no directory no?[2J");
  EXPECT_EQ(app::EnterDataDir("no\ttab", false), "there is no directory no?tab");
}

// The directory may follow --dir as the next argument or after '='. Missing or empty, it is bad
// usage. After "--" the word --window is a log name and leaves the window flag off.
TEST(CommandLine, WindowAndDataDirectory) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    bool window;
    std::string dir, logFile;
  } cases[] = {
      {{"--window"}, Action::Run, true, "", ""},
      {{"--dir", "/data"}, Action::Run, false, "/data", ""},
      {{"--dir=logs"}, Action::Run, false, "logs", ""},
      {{"--window", "--dir", "d", "A.DBF"}, Action::Run, true, "d", "A.DBF"},
      {{"A.DBF", "--window"}, Action::Run, true, "", "A.DBF"},
      {{"--dir"}, Action::BadUsage, false, "", ""},
      {{"--dir="}, Action::BadUsage, false, "", ""},
      {{"--", "--window"}, Action::Run, false, "", "--window"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    CommandLine cl = app::ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, c.action);
    // For a refused command line only the action is checked here; what the other fields then hold
    // is left open.
    if (c.action == Action::BadUsage) continue;
    EXPECT_EQ(cl.window, c.window);
    EXPECT_EQ(cl.dir, c.dir);
    EXPECT_EQ(cl.logFile, c.logFile);
  }
}

// Runs `body` with an environment variable set (or unset for nullptr) and
// puts it back after.
template <typename F>
void WithEnv(const char* name, const char* value, F body) {
  const char* old = std::getenv(name);
  // The value is copied because setenv and unsetenv may overwrite or free the string getenv
  // pointed to. Afterwards `old` serves only to tell a variable that was unset from one that was
  // empty.
  const std::string saved = old ? old : "";
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
  body();
  if (old)
    setenv(name, saved.c_str(), 1);
  else
    unsetenv(name);
}

// HOME is fixed around all three cases so that the fallback path is known. A relative
// XDG_DATA_HOME must give the same result as an unset one. The second half enters real directories
// and so changes the current directory of the whole test process.
TEST(CommandLine, TheWindowKeepsItsDataInTheUsersDataDirectory) {
  WithEnv("HOME", "/home/angler", [] {
    WithEnv("XDG_DATA_HOME", "/xdg", [] { EXPECT_EQ(app::WindowDataDir(), "/xdg/creelbox"); });
    WithEnv("XDG_DATA_HOME", "relative",
            [] { EXPECT_EQ(app::WindowDataDir(), "/home/angler/.local/share/creelbox"); });
    WithEnv("XDG_DATA_HOME", nullptr,
            [] { EXPECT_EQ(app::WindowDataDir(), "/home/angler/.local/share/creelbox"); });
  });
  testing_support::TempDir dir;
  const fs::path start = fs::current_path();
  const std::string made = dir.path().string() + "/home/.local/share/creelbox";
  // With false nothing may be created. This call has to come before the one with true, while the
  // directory is still missing.
  EXPECT_NE(app::EnterDataDir(made, false).find("no directory"), std::string::npos);
  // An empty string means success. The assertion stops the test here because the next checks look
  // at the directory just made and entered.
  ASSERT_EQ(app::EnterDataDir(made, true), "");
  EXPECT_EQ(fs::current_path(), fs::path(made));
  // The mask keeps only the permission bits proper, leaving out set-id and sticky bits. What
  // remains must be 0700: the owner alone has access.
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(app::EnterDataDir(made, true), "") << "made once, then used";
  // A plain file in the place of the directory must get the same answer as a missing one. The
  // temporary stream closes at the end of the statement, so the file is complete before the next
  // call.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_NE(app::EnterDataDir((dir.path() / "file").string(), false).find("no directory"),
            std::string::npos);
  // Goes back so that later tests do not run inside the directory made above.
  fs::current_path(start);
}

TEST(CommandLine, OnlyALogOrANewLogInADirectoryThatExists) {
  testing_support::TempDir dir;
  const std::string d = dir.path().string();
  std::ofstream(d + "/OLD.DBF") << std::string(770, ' ');
  std::ofstream(d + "/notes.txt") << "x";
  // A directory whose name ends in .DBF passes the name check, so only the check for a plain file
  // can refuse it.
  fs::create_directory(d + "/SUB.DBF");
  EXPECT_EQ(app::LogFileProblem(d + "/OLD.DBF"), "");
  // The file does not exist and its ending is in lower case; neither is a problem.
  EXPECT_EQ(app::LogFileProblem(d + "/new.dbf"), "");  // made by the first trip saved
  EXPECT_NE(app::LogFileProblem(d + "/notes.txt").find("must end in .DBF"), std::string::npos);
  EXPECT_NE(app::LogFileProblem(d + "/SUB.DBF").find("not a plain file"), std::string::npos);
  EXPECT_NE(app::LogFileProblem(d + "/none/NEW.DBF").find("no directory"), std::string::npos);
}

// What one run of the program left behind. A status of -1 means that no normal exit was seen,
// which matches none of the codes the tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with no terminal at all: input from /dev/null, output and
// errors into files.
Outcome RunProgram(const std::string& args, const fs::path& dir, const std::string& env = "") {
  const fs::path out = dir / "out", err = dir / "err";
  // Both display variables are removed first, then `env` may set one again. It is joined straight
  // to the quoted program path, so it must end in a space, as "DISPLAY=:99 " does. `args` goes in
  // unquoted, and callers quote their own paths.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + env + "'" +
                              CREELBOX_BINARY + "' " + args + " </dev/null >'" + out.string() +
                              "' 2>'" + err.string() + "'";
  Outcome o;
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
  // and is decoded back to 2 here.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  o.out = slurp(out);
  o.err = slurp(err);
  return o;
}

// The exit status tells the kinds of failure apart: 2 for a command line that is refused, 1 when
// the display or directory it asks for is not there.
TEST(CommandLine, TheProgramAnswersWithoutATerminal) {
  testing_support::TempDir dir;
  Outcome help = RunProgram("--help", dir.path());
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can only match at the start, so a result of 0 means the text begins with
  // this string.
  EXPECT_EQ(help.out.rfind("usage: creelbox [LOG.DBF]", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  Outcome version = RunProgram("--version", dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("creelbox ", 0), 0u) << version.out;
  Outcome bad = RunProgram("--bogus", dir.path());
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err.rfind("creelbox: unknown option --bogus\nusage: creelbox", 0), 0u) << bad.err;
  Outcome noDisplay = RunProgram("--window", dir.path());
  EXPECT_EQ(noDisplay.status, 1);
  EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;
  // A display named but not there is no display either (SDL would draw
  // offscreen).
  Outcome gone = RunProgram("--window", dir.path(), "DISPLAY=:99 ");
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.err.find("no window: the display :99 cannot be opened"), std::string::npos)
      << gone.err;
  Outcome noDir = RunProgram("--dir '" + (dir.path() / "none").string() + "'", dir.path());
  EXPECT_EQ(noDir.status, 1);
  EXPECT_NE(noDir.err.find("there is no directory"), std::string::npos) << noDir.err;
  // No notes.txt is created here, so the name is refused for its ending alone, with status 2 and
  // not 1.
  Outcome notLog = RunProgram("'" + (dir.path() / "notes.txt").string() + "'", dir.path());
  EXPECT_EQ(notLog.status, 2);
  EXPECT_NE(notLog.err.find("must end in .DBF"), std::string::npos) << notLog.err;
}

TEST(CommandLine, ManualPagesAreInstalledWithThePrograms) {
  testing_support::TempDir dir;
  // The binary is expected one directory below the build root, so two steps up from its path give
  // the tree to install from.
  const fs::path build = fs::path(CREELBOX_BINARY).parent_path().parent_path();
  const std::string command = "cmake --install '" + build.string() + "' --prefix '" +
                              dir.path().string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* page : {"creelbox.1", "creelbox-solunar.1"}) {
    SCOPED_TRACE(page);
    const fs::path installed = dir.path() / "share/man/man1" / page;
    ASSERT_TRUE(fs::exists(installed));
    std::ifstream in(installed);
    std::string first;
    std::getline(in, first);
    // A man page source opens with its .TH title line, so this tells a real page from an empty or
    // wrong file.
    EXPECT_EQ(first.rfind(".TH ", 0), 0u) << first;
  }
  EXPECT_TRUE(fs::exists(dir.path() / "bin/creelbox"));
  // The window from the desktop's menu: launcher, entry and icon.
  EXPECT_TRUE(fs::exists(dir.path() / "bin/creelbox-window"));
  std::ifstream entry(dir.path() / "share/applications/creelbox.desktop");
  const std::string text(std::istreambuf_iterator<char>(entry), {});
  EXPECT_NE(text.find("Exec=creelbox --window"), std::string::npos) << text;
  EXPECT_NE(text.find("Categories=Utility;"), std::string::npos) << text;
  std::ifstream icon(dir.path() / "share/icons/hicolor/64x64/apps/creelbox.png", std::ios::binary);
  // Filled with eight zero bytes beforehand, so a missing or short icon file leaves a mismatch
  // with the PNG signature.
  std::string magic(8, '\0');
  icon.read(magic.data(), 8);
  EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
}

}  // namespace
