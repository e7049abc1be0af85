/*
 * Puts a retry loop around the tui calls that begin, write and end a print job. The Printout links
 * them: OpenPrinter resets it, PrintText writes only while Open is set and no Cancel stands, and
 * ClosePrinter sends or drops the job by the last answer. An opened printout must therefore reach
 * ClosePrinter, even after a Cancel.
 */
#include "print/printer.h"

#include <cstdint>

#include "tui/tui.h"

namespace print {

const char* const PRINT_TITLE_LINE =
    "  Creelbox -- The Professional Fishing Trip Log Database for Serious Anglers.";

std::string StarRule() { return " " + std::string(77, '*'); }
std::string DashRule() { return " " + std::string(78, '-'); }

std::string PrinterErrorMessage(int result) {
  switch (result) {
    case tui::PRINTER_FAULT: {
      // A queue that refused the job says why; that line is worth more than
      // the guess.
      std::string detail = tui::PrinterErrorDetail();
      return detail.empty() ? "Turn Printer On" : "Turn Printer On\n" + detail;
    }
    case tui::PRINTER_NO_QUEUE:
      return "No print queue was found (no lp command). CREELBOX_PRINTER can name a file to "
             "print to.";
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
  return PrinterErrorBox(p, PrinterErrorMessage(result)) == PRINT_OK;
}

namespace {

// A printout to a file lands out of sight: say which file it went to.
void SayWhereItWent() {
  if (tui::PrinterIsQueue()) return;
  std::string target = tui::PrinterTarget();
  if (target.empty()) return;
  tui::MessageBox(0, 0, 0x70, 0x7F, "Printed to " + target, "OK", "O");
}

}  // namespace

bool OpenPrinter(Printout& p, std::string_view title) {
  // Clears a Cancel left from an earlier use, which would otherwise silence the new printout.
  p = Printout{};
  for (;;) {
    int result = tui::PrintJobBegin(title);
    if (result == tui::PRINTER_OK) return p.Open = true;
    if (!OnPrinterError(p, result)) return false;
  }
}

void PrintText(Printout& p, std::string_view text) {
  if (!p.Open || Cancelled(p)) return;
  for (;;) {
    int result = tui::PrintJobWrite(text);
    // Esc leaves PrintStatus at 0, so the next call writes again; Cancel leaves it at 2, which
    // turns later calls away above.
    if (result == tui::PRINTER_OK || !OnPrinterError(p, result)) return;
  }
}

void PrintLine(Printout& p, std::string_view text) {
  std::string line(text);
  // Joined before the write, so that a retry or a skip covers text and line end together.
  line += "\r\n";
  PrintText(p, line);
}

std::string FieldText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) c = ' ';
  return out;
}

bool Cancelled(const Printout& p) { return p.PrintStatus == PRINT_CANCEL; }

void ClosePrinter(Printout& p) {
  if (!p.Open) return;
  p.Open = false;
  if (Cancelled(p)) {
    tui::PrintJobEnd(false);
    return;
  }
  for (;;) {
    int result = tui::PrintJobEnd(true);
    if (result == tui::PRINTER_OK) {
      SayWhereItWent();
      return;
    }
    if (!OnPrinterError(p, result)) break;
  }
  // Esc does not skip here: a job that could not be sent is dropped, as after Cancel.
  tui::PrintJobEnd(false);
}

std::string JobTitle(std::string_view printout, std::string_view logName) {
  std::string title = "Creelbox: ";
  title += printout;
  if (!logName.empty()) {
    title += " of ";
    title += logName;
  }
  return title;
}

}  // namespace print
