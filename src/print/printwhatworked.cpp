/*
 * Prints the given lines as one job, breaking pages by a line count that the heading restarts at
 * 3.
 */
#include "print/printwhatworked.h"

#include "app/dialogs.h"
#include "print/printer.h"
#include "tui/tui.h"

namespace print {
namespace {
constexpr std::size_t LINES_PER_PAGE = 60;
}

void PrintWhatWorked(const std::vector<std::string>& lines) {
  Printout p;
  if (!OpenPrinter(p, JobTitle("what worked"))) return;
  std::size_t onPage = 0;
  auto head = [&] {
    PrintLine(p);
    PrintLine(p, std::string(30, ' ') + "Creelbox What Worked");
    PrintLine(p, StarRule());
    onPage = 3;
  };
  head();
  for (const std::string& line : lines) {
    if (Cancelled(p)) break;
    // Tested before a line is printed, so a page starts only when a line is left for it: 57 fit
    // under the heading, the 58th opens page two.
    if (onPage >= LINES_PER_PAGE) {
      PrintText(p, std::string(PRINT_TITLE_LINE) + FORM_FEED);
      head();
    }
    PrintLine(p, " " + FieldText(line));
    ++onPage;
  }
  PrintLine(p, StarRule());
  PrintText(p, std::string(PRINT_TITLE_LINE) + FORM_FEED);
  bool cancelled = Cancelled(p);
  ClosePrinter(p);
  if (!cancelled) app::ShowMessage("What worked is printed");
}

}  // namespace print
