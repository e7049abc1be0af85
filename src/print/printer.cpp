/*
 * Runs one printer job and puts an error dialog behind its calls, except the one that drops a job.
 * The state is in Printout: `Open` lets text through, and a Cancel kept in PrintStatus stops it
 * until OpenPrinter resets both.
 */
#include "print/printer.h"

#include "tui/tui.h"

namespace print {

const char* const PRINT_TITLE_LINE =
    "  Creelbox -- The Professional Fishing Trip Log Database for Serious Anglers.";

std::string StarRule() { return " " + std::string(77, '*'); }
std::string DashRule() { return " " + std::string(78, '-'); }

std::string PrinterErrorMessage(int result) {
  switch (result) {
    case tui::PRINTER_FAULT:
      return "Turn Printer On";
    case tui::PRINTER_PAPER:
      return "Printer is out of paper or NOT turned on";
    default:
      return "I don't know what is wrong";
  }
}

int PrinterErrorBox(Printout& p, std::string_view message) {
  p.PrintStatus = tui::MessageBox(0, 0, 0x70, 0x7F, message, "OK", "O", "Cancel", "C");
  return p.PrintStatus;
}

bool OnPrinterError(Printout& p, int result) {
  // Esc and Cancel both end the retrying; they differ only in the PrintStatus left for later
  // calls.
  return PrinterErrorBox(p, PrinterErrorMessage(result)) == PRINT_OK;
}

bool OpenPrinter(Printout& p) {
  p = Printout{};
  for (;;) {
    int result = tui::PrintJobBegin();
    if (result == tui::PRINTER_OK) return p.Open = true;
    if (!OnPrinterError(p, result)) return false;
  }
}

void PrintText(Printout& p, std::string_view text) {
  if (!p.Open || Cancelled(p)) return;
  for (;;) {
    int result = tui::PrintJobWrite(text);
    if (result == tui::PRINTER_OK || !OnPrinterError(p, result)) return;
  }
}

void PrintLine(Printout& p, std::string_view text) {
  std::string line(text);
  // Joined before writing so that a retry repeats, or Esc skips, the line together with its end.
  line += "\r\n";
  PrintText(p, line);
}

bool Cancelled(const Printout& p) { return p.PrintStatus == PRINT_CANCEL; }

void ClosePrinter(Printout& p) {
  if (!p.Open) return;
  // Cleared first, so a second close does nothing.
  p.Open = false;
  if (Cancelled(p)) {
    tui::PrintJobEnd(false);
    return;
  }
  for (;;) {
    int result = tui::PrintJobEnd(true);
    if (result == tui::PRINTER_OK) return;
    if (!OnPrinterError(p, result)) break;
  }
  tui::PrintJobEnd(false);
}

}  // namespace print
