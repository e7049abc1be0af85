// The printer as the print commands use it: one printout at a time, written
// line by line into one printer job, with the printer-error dialog and its
// retry rule between every call and the printer.
//
// OK in the dialog tries the failed call again. Esc skips it and printing goes
// on without that piece. Cancel ends the printout at its next cancel check;
// nothing more is written meanwhile, and a printout that was cancelled is
// dropped whole: no half job is left in the queue or the printer file.
#pragma once

#include <string>
#include <string_view>

namespace print {

// Answers of the printer-error dialog kept in PrintStatus.
constexpr int PRINT_NONE = 0;  // no dialog yet, or Esc
constexpr int PRINT_OK = 1;
constexpr int PRINT_CANCEL = 2;

// One printout on its way.
struct Printout {
  int PrintStatus = PRINT_NONE;  // the answer to the last printer-error dialog
  bool Open = false;             // the printer job is started
};

// The printouts' title line (77 characters), which ends every page with a form feed.
extern const char* const PRINT_TITLE_LINE;
constexpr char FORM_FEED = '\x0C';
// " " and 77 stars; " " and 78 dashes.
std::string StarRule();
std::string DashRule();

// The message of a printer call's result (tui::PRINTER_FAULT ...).
std::string PrinterErrorMessage(int result);

// The printer-error dialog: the message with OK and Cancel; the answer (1 OK,
// 2 Cancel, 0 Esc) is kept in PrintStatus and returned.
int PrinterErrorBox(Printout& p, std::string_view message);

// What a failed printer call leads to: the dialog for its result. True when
// the call is to be tried again (OK).
bool OnPrinterError(Printout& p, int result);

// Starts a printout: PrintStatus back to 0 and the printer job begun, the
// dialog for each failure. False when it could not be begun (Cancel or Esc):
// the printout then prints nothing.
// `title` names the job in the print queue (JobTitle).
bool OpenPrinter(Printout& p, std::string_view title = {});

// Text without a line end, and a line ended by carriage return and line feed.
// Nothing is written before the printer is open or after a Cancel.
void PrintText(Printout& p, std::string_view text);
void PrintLine(Printout& p, std::string_view text = {});

// Text from a trip (a field, its comments, a report line made of them) as a
// printout writes it: a control byte (codes 0-31 and 127) is a blank, so that
// an escape, form feed, carriage return or tab brought in by a CSV import or
// a damaged log never acts on the printer. The printout's own line ends and
// form feeds are written by PrintLine and the page footers, not through this.
std::string FieldText(std::string_view text);

// The cancel check of the printouts: the last answer was Cancel.
bool Cancelled(const Printout& p);

// Ends the printout: the job is sent (the dialog for each failure; Cancel or
// Esc then drops it), or dropped when the printout was cancelled. A printout
// sent to a file or device says where it went.
void ClosePrinter(Printout& p);

// A print queue job's title: "Creelbox: all trips of BASS.DBF", or without a
// log "Creelbox: blank score sheet".
std::string JobTitle(std::string_view printout, std::string_view logName = {});

}  // namespace print
