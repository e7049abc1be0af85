#include "app/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/resources.h"

namespace app {

int OpenOrdinaryFile(const std::string& path, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "not an ordinary file";
    return -1;
  }
  return fd;
}

bool ReadOrdinaryFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  int fd = OpenOrdinaryFile(path, error);
  if (fd < 0) return false;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, std::size_t(n));
  }
  close(fd);
  return true;
}

std::string ResourceOpenMessage(std::string_view name, const std::string& path,
                                const std::string& error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
    return MissingResourceMessage(name, LookupResource(name));
  return "Creelbox cannot read its file " + path + ": " + error + ".";
}

}  // namespace app
