/*
 * Turns the outcome of opening, checking or writing the directory file into a message for the user
 * and a yes or no for the calling command. A command asks Opened first and, before it changes
 * entries, KeepStrayBytes; it goes on only when both return true.
 */
#include "phonebook/notices.h"

#include "app/dialogs.h"
#include "phonebook/phonebook.h"

namespace phonebook {

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Opened(OpenResult result, const std::string& path, const std::string& error) {
  switch (result) {
    case OpenResult::Opened:
      return true;
    case OpenResult::Missing:
      app::ShowMessage(NO_RECORDS_MESSAGE);
      return false;
    case OpenResult::Busy:
      Complain(std::string(app::FILE_IN_USE_MESSAGE));
      return false;
    case OpenResult::Failed:
      // Only this case leaves the switch for the message below, because only here does `error`
      // hold a reason.
      break;
  }
  Complain("The Phone Book \"" + ShortName(path) + "\" cannot be opened: " + error);
  return false;
}

bool KeepStrayBytes(const DirectoryFile& file, const std::string& path) {
  const long extra = ExtraBytes(file);
  if (extra == 0) return true;
  std::string kept;
  const std::string about = "The Phone Book \"" + ShortName(path) + "\" ends with " +
                            std::to_string(extra) + " bytes that are not a whole entry";
  if (tui::FileStatus s = KeepExtraBytes(file, path, kept); !s) {
    Complain(about + ", and they cannot be kept (" + s.Why() + "). Nothing was changed.");
    return false;
  }
  // The result is still true after this message: the bytes now have a copy, so the command may go
  // on and change the file.
  Complain(about + ". They are kept in \"" + ShortName(kept) +
           "\"; your entries are as they were.");
  return true;
}

std::string CannotWrite(const std::string& what, const std::string& path,
                        const tui::FileStatus& status) {
  return what + ": cannot write \"" + ShortName(path) + "\"" +
         (status ? std::string() : " (" + status.Why() + ")");
}

}  // namespace phonebook
