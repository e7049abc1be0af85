/*
 * Tells a missing resource from an unreadable one by a fresh stat of its path.
 */
#include "app/readfile.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/resources.h"

namespace app {

std::string ResourceOpenMessage(std::string_view name, const std::string& path,
                                const std::string& error) {
  struct stat st;
  // Other stat failures, such as EACCES, keep the caller's reason.
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
    return MissingResourceMessage(name, LookupResource(name));
  return "Creelbox cannot read its file " + path + ": " + error + ".";
}

}  // namespace app
