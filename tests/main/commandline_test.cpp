// The command line: --help and --version print and exit 0 with no terminal,
// a bad command line gets the usage and status 2, one log name is taken as
// the current file; the manual pages are installed with the programs.
#include "main/commandline.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tempdir.h"

namespace {

namespace fs = std::filesystem;
using app::CommandLine;
using Action = app::CommandLine::Action;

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
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    CommandLine cl = app::ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.logFile, c.logFile);
    EXPECT_EQ(cl.problem.empty(), c.action != Action::BadUsage);
  }
}

TEST(CommandLine, OnlyALogOrANewLogInADirectoryThatExists) {
  testing_support::TempDir dir;
  const std::string d = dir.path().string();
  std::ofstream(d + "/OLD.DBF") << std::string(770, ' ');
  std::ofstream(d + "/notes.txt") << "x";
  fs::create_directory(d + "/SUB.DBF");
  EXPECT_EQ(app::LogFileProblem(d + "/OLD.DBF"), "");
  EXPECT_EQ(app::LogFileProblem(d + "/new.dbf"), "");  // made by the first trip saved
  EXPECT_NE(app::LogFileProblem(d + "/notes.txt").find("must end in .DBF"), std::string::npos);
  EXPECT_NE(app::LogFileProblem(d + "/SUB.DBF").find("not a plain file"), std::string::npos);
  EXPECT_NE(app::LogFileProblem(d + "/none/NEW.DBF").find("no directory"), std::string::npos);
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with no terminal at all: input from /dev/null, output and
// errors into files.
Outcome RunProgram(const std::string& args, const fs::path& dir) {
  const fs::path out = dir / "out", err = dir / "err";
  const std::string command = std::string("'") + CREELBOX_BINARY + "' " + args + " </dev/null >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  Outcome o;
  const int raw = std::system(command.c_str());
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  o.out = slurp(out);
  o.err = slurp(err);
  return o;
}

TEST(CommandLine, TheProgramAnswersWithoutATerminal) {
  testing_support::TempDir dir;
  Outcome help = RunProgram("--help", dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: creelbox [LOG.DBF]", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  Outcome version = RunProgram("--version", dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("creelbox ", 0), 0u) << version.out;
  Outcome bad = RunProgram("--bogus", dir.path());
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err.rfind("creelbox: unknown option --bogus\nusage: creelbox", 0), 0u) << bad.err;
  Outcome notLog = RunProgram("'" + (dir.path() / "notes.txt").string() + "'", dir.path());
  EXPECT_EQ(notLog.status, 2);
  EXPECT_NE(notLog.err.find("must end in .DBF"), std::string::npos) << notLog.err;
}

TEST(CommandLine, ManualPagesAreInstalledWithThePrograms) {
  testing_support::TempDir dir;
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
    EXPECT_EQ(first.rfind(".TH ", 0), 0u) << first;
  }
  EXPECT_TRUE(fs::exists(dir.path() / "bin/creelbox"));
}

}  // namespace
