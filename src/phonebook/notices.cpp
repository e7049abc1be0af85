#include "phonebook/notices.h"

#include <cstring>

#include "app/dialogs.h"
#include "phonebook/phonebook.h"

namespace phonebook {

std::string ShortName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Complain(const std::string& message) {
  app::Beep();
  app::ShowMessage(message);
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
      break;
  }
  Complain("The Phone Book \"" + ShortName(path) + "\" cannot be opened: " + error);
  return false;
}

std::string CannotWrite(const std::string& what, const std::string& path, int error) {
  return what + ": cannot write \"" + ShortName(path) + "\"" +
         (error ? std::string(" (") + std::strerror(error) + ")" : std::string());
}

}  // namespace phonebook
