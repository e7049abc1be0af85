/*
 * Writes one fixed page through a single Printout, which is opened, filled line by line and
 * closed. Apart from the system date, its text is all literals. There is no cancel check between
 * the lines, because PrintText ignores calls after a Cancel and ClosePrinter then drops the job.
 */
#include "print/blanksheet.h"

#include <string>

#include "print/printer.h"
#include "tui/tui.h"

namespace print {

void PrintBlankSheet() {
  Printout p;
  // A false return means no job was begun, so there is nothing to close.
  if (!OpenPrinter(p, JobTitle("blank score sheet"))) return;
  const std::string rule(77, '_');
  PrintLine(p);
  PrintLine(p, std::string(29, ' ') + "Creelbox Blank Score Sheet");
  PrintLine(p);
  PrintLine(p, std::string(61, ' ') + "Date : " + tui::SystemDateText());
  PrintLine(p, " " + std::string(78, '*'));
  PrintLine(p);
  PrintLine(p, " Date: ___________________   Location:  ______________________________________");
  PrintLine(p);
  PrintLine(p, " Tournament Name: ____________________________________________________________");
  PrintLine(p);
  PrintLine(p, " Fishing Partners: ___________________________________________________________");
  PrintLine(p);
  PrintLine(p, " Water Temp: ____ F   Water Ph: ___.__  Water Conditions: ____________________");
  PrintLine(p);
  PrintLine(p, " Air Temp: ____ F   Barometer: ____.__ in  Weather Conditions: _______________");
  PrintLine(p);
  PrintLine(p, " Best Lure: ___________________  Best Color: _______________  Depth: ____ Ft.");
  PrintLine(p);
  PrintLine(p, " Species: _____________________  Total Fish Caught: ___  Number Released: ___");
  PrintLine(p);
  PrintLine(p, " Largest Fish   Weight: ___ lbs  ___ oz     Largest Fish  Size: _____.__ in. ");
  PrintLine(p);
  PrintLine(p, "          Catch Weight: ___ lbs  ___ oz        Place Points: ________");
  PrintLine(p);
  PrintLine(p, "          Bonus Weight: ___ lbs  ___ oz        Bonus Points: ________");
  PrintLine(p);
  PrintLine(p, "        Penalty Weight: ___ lbs  ___ oz      Penalty Points: ________");
  PrintLine(p);
  PrintLine(p);
  PrintLine(p, " Comments: ___________________________________________________________________");
  // Seven rules, each under an empty line, make 14 lines; with the 30 above, the 9 empty ones and
  // the 7 closing ones the sheet comes to 60.
  for (int i = 0; i < 7; ++i) {
    PrintLine(p);
    PrintLine(p, " " + rule);
  }
  for (int i = 0; i < 9; ++i) PrintLine(p);
  PrintLine(p, " Signature: ________________________________  Date: _______________________");
  PrintLine(p);
  PrintLine(p);
  PrintLine(p, "   Witness: ________________________________  Date: _______________________");
  PrintLine(p);
  PrintLine(p);
  PrintLine(p, " " + std::string(77, '*'));
  PrintText(p, PRINT_TITLE_LINE);
  // Sent apart from the title, so an Esc at the title's error dialog still lets the page be
  // ejected.
  PrintText(p, std::string(1, FORM_FEED));
  ClosePrinter(p);
}

}  // namespace print
