// Printer output for the terminal backend (see screen_term_printer.h).
#include "screen_term_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "cp437.h"

namespace tui::term {
namespace {

// Text is written in blocks of about this size.
constexpr std::size_t BLOCK = 64 * 1024;

int ErrnoResult(int err) {
  if (err == ENOSPC || err == EDQUOT) return 2;
  if (err == ENOENT || err == ENXIO || err == ENODEV || err == EIO || err == ENOTDIR) return 1;
  return 3;
}

// lp as found on PATH, or "" when there is none.
std::string FindLp() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  for (;;) {
    std::size_t colon = dirs.find(':', from);
    std::string dir =
        dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/lp";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return {};
    from = colon + 1;
  }
}

// An unnamed file in the temporary directory: it goes when it is closed.
int TemporaryFile() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = dir + "/creelbox-print-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

void CloseJob(PrinterJob& job) {
  if (job.fd >= 0) close(job.fd);
  job = PrinterJob{};
}

// Writes the pending text. On a failure a file is cut back to what it held
// before, so the same text goes again on a retry; what a device took is gone
// from the pending text.
int Flush(PrinterJob& job) {
  std::size_t done = 0;
  while (done < job.pending.size()) {
    ssize_t n = write(job.fd, job.pending.data() + done, job.pending.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int result = n < 0 ? ErrnoResult(errno) : 3;
      if (job.regular || job.spooled) {
        if (ftruncate(job.fd, job.start + job.written) == 0 && job.spooled)
          lseek(job.fd, job.written, SEEK_SET);
      } else {
        job.pending.erase(0, done);
        job.written += off_t(done);
      }
      return result;
    }
    done += std::size_t(n);
  }
  job.written += off_t(done);
  job.pending.clear();
  return 0;
}

// The first line of what lp said on its standard error, at most a line's
// worth: the reason a queue refused the job.
std::string FirstLine(int fd) {
  std::string said;
  char buffer[512];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (said.size() < 4096) said.append(buffer, std::size_t(n));
  }
  std::size_t end = said.find('\n');
  if (end != std::string::npos) said.erase(end);
  if (said.size() > 200) said.erase(200);
  return said;
}

// lp's arguments: the title, then the layout options (or the user's own).
std::vector<std::string> LpArguments(const PrinterJob& job) {
  std::vector<std::string> args{"lp"};
  if (!job.title.empty()) {
    args.emplace_back("-t");
    args.push_back(job.title);
  }
  args.insert(args.end(), job.options.begin(), job.options.end());
  return args;
}

// Runs lp with the whole job on its standard input. Its standard error is
// kept (the first line) for the error box; its standard output, the job
// number, is not wanted: the screen is ours.
int RunLp(PrinterJob& job) {
  job.error.clear();
  if (lseek(job.fd, 0, SEEK_SET) != 0) return 3;
  std::vector<std::string> args = LpArguments(job);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return 3;
  pid_t pid = fork();
  if (pid < 0) {
    close(err[0]);
    close(err[1]);
    return 3;
  }
  if (pid == 0) {
    // The program ignores these; lp gets the usual dispositions.
    for (int sig : {SIGPIPE, SIGXFSZ}) signal(sig, SIG_DFL);
    dup2(job.fd, STDIN_FILENO);
    dup2(err[1], STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execv(job.lp.c_str(), argv.data());
    _exit(127);
  }
  close(err[1]);
  std::string said = FirstLine(err[0]);
  close(err[0]);
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0) {
    if (errno != EINTR) return 3;
  }
  lseek(job.fd, 0, SEEK_END);
  if (WIFEXITED(ws) && WEXITSTATUS(ws) == 0) return 0;
  job.error = said;
  // 127: lp could not be run; any other refusal is lp's "no default
  // destination" or a stopped scheduler: there is no printer to take the job.
  if (WIFEXITED(ws)) return 1;
  return 3;
}

}  // namespace

std::string PrintoutUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) {
    if (c < 0x80 && (c >= 0x20 || c == '\r' || c == '\n' || c == '\f' || c == '\t') && c != 0x7F)
      out += char(c);
    else
      cp437::AppendUtf8(out, cp437::ToUnicode(c));
  }
  return out;
}

std::vector<std::string> LpOptions(const char* setting) {
  if (!setting) setting = DEFAULT_LP_OPTIONS;
  std::vector<std::string> words;
  std::string word;
  for (const char* c = setting;; ++c) {
    if (*c == 0 || *c == ' ' || *c == '\t' || *c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      if (*c == 0) return words;
    } else {
      word += *c;
    }
  }
}

int BeginJob(PrinterJob& job, const char* device, std::string_view title, const char* lpOptions) {
  EndJob(job, false);
  if (device && *device) {
    // Without blocking: a pipe with nobody reading it (ENXIO) is a printer
    // that is not there, said at once instead of hanging the program.
    int fd = open(device, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return ErrnoResult(errno);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st;
    job.fd = fd;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      job.regular = true;
      job.start = st.st_size;
    }
    return 0;
  }
  job.lp = FindLp();
  if (job.lp.empty()) return 4;
  job.title = title;
  job.options = LpOptions(lpOptions);
  int fd = TemporaryFile();
  if (fd < 0) {
    int result = ErrnoResult(errno);
    job = PrinterJob{};
    return result == 1 ? 3 : result;
  }
  job.fd = fd;
  job.spooled = true;
  return 0;
}

int WriteJob(PrinterJob& job, std::string_view cp437) {
  if (job.fd < 0) return 3;
  std::string text = job.spooled ? PrintoutUtf8(cp437) : std::string(cp437);
  if (!job.pending.empty() && job.pending.size() + text.size() > BLOCK) {
    if (int result = Flush(job)) return result;
  }
  job.pending += text;
  return 0;
}

int EndJob(PrinterJob& job, bool send) {
  if (job.fd < 0) return 0;
  if (!send) {
    if (job.regular && ftruncate(job.fd, job.start) == 0) fdatasync(job.fd);
    CloseJob(job);
    return 0;
  }
  if (int result = Flush(job)) return result;
  if (job.spooled) {
    if (int result = RunLp(job)) return result;
  } else if (job.regular && fdatasync(job.fd) != 0) {
    return ErrnoResult(errno);
  }
  CloseJob(job);
  return 0;
}

int PrintToDevice(const char* path, std::string_view text) {
  PrinterJob job;
  int result = BeginJob(job, path);
  if (result == 0) result = WriteJob(job, text);
  if (result == 0) result = EndJob(job, true);
  EndJob(job, false);
  return result;
}

int PrintToSpooler(std::string_view text) { return PrintToDevice(nullptr, text); }

}  // namespace tui::term
