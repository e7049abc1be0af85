// What a printout tells the print queue and the user: the job's title, no
// job for a page eject through a queue, the queue's own reason in the error
// box, the missing queue named as such, and where a printout to a file went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tempdir.h"
#include "print/blanksheet.h"
#include "print/printreport.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen_virtual.h"

namespace {
namespace virt = tui::virt;
using testing_support::MakeTrip;

bool Shows(const std::string& text) { return virt::ScreenDump().find(text) != std::string::npos; }

class PrintQueueTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testing_support::WriteLog("BASS2027.DBF", {MakeTrip({}), MakeTrip({})});
    log = (dir.path() / "BASS2027.DBF").string();
  }
  testing_support::TempDir dir;
  std::string log;
};

TEST_F(PrintQueueTest, EachJobIsTitledWithThePrintoutAndTheLog) {
  print::PrintReport(log, print::ITEM_RECORDS);
  print::PrintReport(log, print::ITEM_SUMMARY);
  print::PrintBlankSheet();
  EXPECT_EQ(virt::PrinterTitles(),
            (std::vector<std::string>{"Creelbox: all trips of BASS2027.DBF",
                                      "Creelbox: catch summary of BASS2027.DBF",
                                      "Creelbox: blank score sheet"}));
}

TEST_F(PrintQueueTest, EjectPageSendsNothingToAQueueAndAFormFeedElsewhere) {
  virt::SetPrinterDestination(true, "");
  virt::Key(tui::key::ENTER);
  print::PrintReport(log, print::ITEM_FORM_FEED);
  EXPECT_TRUE(virt::PrinterLog().empty()) << "no job at all";
  EXPECT_EQ(virt::Pending(), 0u) << "the message was shown and answered";

  SetUp();
  print::PrintReport(log, print::ITEM_FORM_FEED);
  EXPECT_EQ(virt::PrinterOutput(), "\x0C");
}

TEST_F(PrintQueueTest, TheErrorBoxShowsTheQueuesReasonUnderItsText) {
  virt::SetPrinterDestination(true, "");
  virt::SetPrinterErrorDetail("lp: Destination \"lab\" is not accepting jobs.");
  virt::FailPrinter(virt::PrinterCall::End, tui::PRINTER_FAULT);
  EXPECT_THROW(print::PrintReport(log, print::ITEM_SUMMARY), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("Turn Printer On")) << virt::ScreenDump();
  EXPECT_TRUE(Shows("lp: Destination \"lab\" is not accepting jobs.")) << virt::ScreenDump();
}

TEST_F(PrintQueueTest, NoPrintQueueSaysSoAndNamesTheSetting) {
  virt::SetPrinterDestination(true, "");
  virt::FailPrinter(virt::PrinterCall::Begin, tui::PRINTER_NO_QUEUE);
  EXPECT_THROW(print::PrintReport(log, print::ITEM_SUMMARY), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("No print queue was found")) << virt::ScreenDump();
  EXPECT_TRUE(Shows("CREELBOX_PRINTER")) << virt::ScreenDump();
  EXPECT_FALSE(Shows("Turn Printer On"));
}

TEST_F(PrintQueueTest, APrintoutToAFileSaysWhereItWent) {
  virt::SetPrinterDestination(false, "/home/ann/printer.txt");
  EXPECT_THROW(print::PrintBlankSheet(), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("Printed to /home/ann/printer.txt")) << virt::ScreenDump();
  EXPECT_FALSE(virt::PrinterOutput().empty()) << "sent before the message";
}

}  // namespace
