// Printer output for the terminal backend (see screen_term_printer.h).
#include "screen_term_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tui::term {
namespace {

int ErrnoResult(int err) {
  if (err == ENOSPC || err == EDQUOT) return 2;
  if (err == ENOENT || err == ENXIO || err == ENODEV || err == EIO || err == ENOTDIR) return 1;
  return 3;
}

}  // namespace

int PrintToDevice(const char* path, std::string_view text) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return ErrnoResult(errno);
  std::size_t done = 0;
  int result = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = ErrnoResult(errno);
      break;
    }
    done += std::size_t(n);
  }
  if (close(fd) != 0 && result == 0) result = ErrnoResult(errno);
  return result;
}

int PrintToSpooler(std::string_view text) {
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return 3;
  // A queue that dies mid-job must come back as a write error, not kill us.
  struct sigaction ignore{}, oldPipe{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  pid_t pid = fork();
  if (pid < 0) {
    close(p[0]);
    close(p[1]);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    return 3;
  }
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(p[0], STDIN_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    char* const argv[] = {const_cast<char*>("lp"), nullptr};
    execvp("lp", argv);
    _exit(127);
  }
  close(p[0]);
  std::size_t done = 0;
  bool writeFailed = false;
  while (done < text.size()) {
    ssize_t n = write(p[1], text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeFailed = true;  // lp gave up; its status says why
      break;
    }
    done += std::size_t(n);
  }
  close(p[1]);
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGPIPE, &oldPipe, nullptr);
  if (WIFEXITED(ws) && WEXITSTATUS(ws) == 0 && !writeFailed) return 0;
  // 127: no lp at all; any other refusal is lp's "no default destination"
  // or a stopped scheduler: there is no printer to take the job.
  if (WIFEXITED(ws)) return 1;
  return 3;
}

}  // namespace tui::term
