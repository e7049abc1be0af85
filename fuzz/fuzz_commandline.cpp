// The program's command line and the environment it reads before the
// screen: the arguments (each ended by a zero byte), then, after an empty
// one, CREELBOX_LP_OPTIONS and XDG_DATA_HOME, and HOME (cut by zero bytes).
//
// An action comes with what it needs: a refusal says what is wrong without a
// control character of the arguments (it goes to the terminal), Help and
// Version come from an option before "--", and a command line that runs
// reads back from its plain spelling (--window, --dir DIR, --, LOG) to the
// same log, directory and window. Whether a log may be named never says
// yes to a name without .DBF, and its message is as clean. The print
// options are the words of the setting, no blank in any. The window's data
// directory ends in /creelbox (absolute, unless HOME is not), or is none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/datafile.h"
#include "fuzz_util.h"
#include "main/commandline.h"
#include "tui/screen_term_printer.h"

namespace {

std::string scratch;

bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

void CheckCommandLine(const std::vector<std::string>& args) {
  using Action = app::CommandLine::Action;
  const app::CommandLine cl = app::ParseCommandLine(args);
  bool asked = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    // --dir takes the next argument as its directory, even "--" or "-h".
    if (a == "--dir") {
      ++i;
      continue;
    }
    asked |= a == "--help" || a == "-h" || a == "--version";
  }
  switch (cl.action) {
    case Action::BadUsage:
      if (cl.problem.empty() || HasControl(cl.problem)) FUZZ_FAIL();
      return;
    case Action::Help:
    case Action::Version:
      if (!asked) FUZZ_FAIL();
      return;
    case Action::Run:
      break;
  }
  if (!cl.problem.empty()) FUZZ_FAIL();
  std::vector<std::string> plain;
  if (cl.window) plain.push_back("--window");
  if (!cl.dir.empty()) plain.insert(plain.end(), {"--dir", cl.dir});
  plain.push_back("--");
  if (!cl.logFile.empty()) plain.push_back(cl.logFile);
  const app::CommandLine again = app::ParseCommandLine(plain);
  if (again.action != Action::Run || again.window != cl.window || again.dir != cl.dir ||
      again.logFile != cl.logFile)
    FUZZ_FAIL();
  if (cl.logFile.empty()) return;
  // Names are looked up in the scratch directory only; a path may reach out
  // of it, which only asks whether something is there.
  const fuzz::InDirectory here(scratch);
  const std::string problem = app::LogFileProblem(cl.logFile);
  if (problem.empty() ? !app::HasTripLogExtension(cl.logFile) : HasControl(problem)) FUZZ_FAIL();
}

void CheckPrintOptions(const std::string& setting) {
  const std::vector<std::string> words = tui::term::LpOptions(setting.c_str());
  std::string joined, blankless;
  for (const std::string& w : words) {
    if (w.empty() || w.find_first_of(" \t\n") != std::string::npos) FUZZ_FAIL();
    joined += w;
  }
  for (char c : setting.substr(0, setting.find('\0')))
    if (c != ' ' && c != '\t' && c != '\n') blankless += c;
  if (joined != blankless) FUZZ_FAIL();
}

// The variables live in buffers of their own: setenv would keep every value
// ever given for the rest of the run.
char xdgVariable[8192], homeVariable[8192];

void CheckDataDir(const std::string& xdg, const std::string& home) {
  std::snprintf(xdgVariable, sizeof xdgVariable, "XDG_DATA_HOME=%s", xdg.c_str());
  std::snprintf(homeVariable, sizeof homeVariable, "HOME=%s", home.c_str());
  putenv(xdgVariable);
  putenv(homeVariable);
  const std::string dir = app::WindowDataDir();
  if (dir.empty()) {
    if ((!xdg.empty() && xdg[0] == '/') || !home.empty()) FUZZ_FAIL();
    return;
  }
  if (dir[0] != '/' && home.empty()) FUZZ_FAIL();
  if (dir.size() < 9 || dir.compare(dir.size() - 9, 9, "/creelbox") != 0) FUZZ_FAIL();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz::ScratchDir("commandline");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t end; (end = bytes.find('\0')) != std::string_view::npos && end > 0;) {
    args.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  if (!bytes.empty() && bytes[0] == '\0') bytes.remove_prefix(1);
  auto env = fuzz::Split(bytes, '\0', 4);
  env.resize(4);  // the rest after HOME is left out
  CheckCommandLine(args);
  CheckPrintOptions(std::string(env[0]));
  CheckDataDir(std::string(env[1]), std::string(env[2]));
  return 0;
}
