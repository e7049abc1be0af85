#include "print/printreport.h"

#include "app/datafile.h"
#include "app/dialogs.h"
#include "print/printer.h"
#include "print/printouts.h"
#include "tui/tui.h"

namespace print {
namespace {

// "Printing Records....." in a small red window, shown for every report.
int OpenMessageWindow() {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 5, 30, 0x4F, 2, 2, 0, 0);
  tui::PrintCentred(2, 0xCF, "Printing Records.....");
  tui::DisplayWindow(window, 0, 0, 5, 30);
  return window;
}

// Ejecting a page means a form feed for a printer file or device; a print
// queue ends each page itself, so a lone form feed there costs a blank sheet.
void EjectPage() {
  if (tui::PrinterIsQueue()) {
    app::ShowMessage("A print queue ends each page itself: nothing was sent");
    return;
  }
  Printout p;
  int window = OpenMessageWindow();
  if (OpenPrinter(p, JobTitle("page eject"))) {
    PrintText(p, std::string(1, FORM_FEED));
    ClosePrinter(p);
  }
  tui::CloseWindow(window);
}

std::string ReportTitle(int item, const std::string& shortName, bool found) {
  if (found) return JobTitle("trips found", shortName);
  return JobTitle(item == ITEM_RECORDS ? "all trips" : "catch summary", shortName);
}

// One report of the log, or with `places` of the trips there.
void PrintReportOf(const std::string& fileName, int item,
                   const std::vector<std::uint32_t>* places) {
  app::DataFileCheck check = app::CheckDataFile(fileName, true);
  if (!check.ok) return;
  if (item != ITEM_RECORDS && item != ITEM_SUMMARY) return EjectPage();
  Printout p;
  int window = OpenMessageWindow();
  bool readError = false;
  if (OpenPrinter(p, ReportTitle(item, check.shortName, places != nullptr))) {
    const std::string date = tui::SystemDateText();
    if (item == ITEM_RECORDS)
      PrintRecordPages(p, fileName, check.shortName, date, readError, places);
    else
      PrintSummarySheet(p, fileName, check.shortName, date, readError);
    // Half a report is no report: a log that could not be read is not printed.
    if (readError) p.PrintStatus = PRINT_CANCEL;
    ClosePrinter(p);
  }
  tui::CloseWindow(window);
  if (readError) {
    app::Beep();
    app::ShowMessage("Data File \"" + check.shortName + "\" could not be read: nothing printed");
  }
}

}  // namespace

void PrintReport(const std::string& fileName, int item) { PrintReportOf(fileName, item, nullptr); }

void PrintFoundTrips(const std::string& fileName, const std::vector<std::uint32_t>& places) {
  PrintReportOf(fileName, ITEM_RECORDS, &places);
}

void PrintSummaries() {
  std::string fileName;
  for (;;) {
    app::OpenDataFile(fileName);
    if (fileName.empty()) return;
    PrintReport(fileName, ITEM_SUMMARY);
  }
}

}  // namespace print
