// Printer errors through the virtual backend's printer: the dialog's message
// for each kind of failure, OK trying the failed call again, Cancel ending
// the printout with nothing of it sent, Esc skipping the failed piece.
#include <gtest/gtest.h>

#include <algorithm>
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
using virt::PrinterCall;

const char* Message(int result) {
  switch (result) {
    case 1:
      return "Turn Printer On";
    case 2:
      return "Printer is out of paper or NOT turned on";
    default:
      return "I don't know what is wrong";
  }
}

const char* Name(PrinterCall call) {
  return call == PrinterCall::Begin ? "begin" : call == PrinterCall::Write ? "write" : "send";
}

bool Shows(const std::string& text) { return virt::ScreenDump().find(text) != std::string::npos; }

class PrinterErrorTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    testing_support::WriteLog(
        "LAKE.DBF", {MakeTrip({{app::TripField::FishCaught, 4.0}}), MakeTrip({}), MakeTrip({})});
    log = (dir.path() / "LAKE.DBF").string();
  }
  // The printout as it comes without any fault.
  std::string Clean(int item) {
    print::PrintReport(log, item);
    std::string out = virt::PrinterOutput();
    SetUp();
    return out;
  }
  testing_support::TempDir dir;
  std::string log;
};

TEST_F(PrinterErrorTest, EachFailureWithOkThenCancel) {
  const std::string clean = Clean(print::ITEM_SUMMARY);
  for (PrinterCall call : {PrinterCall::Begin, PrinterCall::Write, PrinterCall::End}) {
    for (int result : {1, 2, 3}) {
      SCOPED_TRACE(std::string(Name(call)) + " answers " + std::to_string(result));
      const int after = call == PrinterCall::Write ? 2 : 0;  // the third line fails
      const std::string failed = std::string(Name(call)) + " failed " + std::to_string(result);

      // The dialog.
      SetUp();
      virt::FailPrinter(call, result, 1, after);
      EXPECT_THROW(print::PrintReport(log, print::ITEM_SUMMARY), tui::screen::ScriptExhausted);
      EXPECT_TRUE(Shows(Message(result))) << virt::ScreenDump();
      EXPECT_TRUE(Shows("OK") && Shows("Cancel"));
      EXPECT_EQ(tui::StackDepth(), 2) << "the dialog over the printing window";

      // OK: the failed call goes again, and the printout is whole.
      SetUp();
      virt::FailPrinter(call, result, 1, after);
      virt::Key('O');
      print::PrintReport(log, print::ITEM_SUMMARY);
      EXPECT_EQ(virt::PrinterOutput(), clean);
      const auto& calls = virt::PrinterLog();
      auto at = std::find(calls.begin(), calls.end(), failed);
      ASSERT_NE(at, calls.end());
      ASSERT_NE(at + 1, calls.end());
      EXPECT_EQ(*(at + 1), Name(call)) << "tried again";
      EXPECT_EQ(calls.back(), "send");
      EXPECT_EQ(tui::StackDepth(), 0);

      // Cancel: nothing sent, no job left.
      SetUp();
      virt::FailPrinter(call, result, 1, after);
      virt::Key('C');
      print::PrintReport(log, print::ITEM_SUMMARY);
      EXPECT_EQ(virt::PrinterOutput(), "");
      EXPECT_FALSE(virt::PrinterJobOpen());
      EXPECT_EQ(virt::PrinterLog().back(), call == PrinterCall::Begin ? failed : "drop");
      EXPECT_EQ(virt::Pending(), 0u);
      EXPECT_EQ(tui::StackDepth(), 0);
    }
  }
}

// OK may fail again and asks again; Cancel then ends it.
TEST_F(PrinterErrorTest, OkAsksAgainWhileThePrinterStaysOff) {
  virt::FailPrinter(PrinterCall::Begin, 1, -1);
  virt::Key('O');
  virt::Key('O');
  virt::Key('C');
  print::PrintReport(log, print::ITEM_RECORDS);
  EXPECT_EQ(virt::PrinterLog(), std::vector<std::string>(3, "begin failed 1"));
  EXPECT_EQ(virt::PrinterOutput(), "");
}

// After Cancel in the middle of a record nothing more is written: the
// printout stops at the start of the next record and is dropped.
TEST_F(PrinterErrorTest, CancelInTheMiddleOfARecordWritesNothingMore) {
  virt::FailPrinter(PrinterCall::Write, 2, 1, 9);
  virt::Key('C');
  print::PrintReport(log, print::ITEM_RECORDS);
  std::vector<std::string> want = {"begin"};
  for (int i = 0; i < 9; ++i) want.push_back("write");
  want.push_back("write failed 2");
  want.push_back("drop");
  EXPECT_EQ(virt::PrinterLog(), want);
  EXPECT_EQ(virt::PrinterOutput(), "");
}

// Esc skips the line that failed; the rest is sent.
TEST_F(PrinterErrorTest, EscSkipsTheFailedLine) {
  std::string clean = Clean(print::ITEM_SUMMARY);
  virt::FailPrinter(PrinterCall::Write, 3, 1, 1);
  virt::Key(virt::ESC);
  print::PrintReport(log, print::ITEM_SUMMARY);
  std::string title = std::string(30, ' ') + "Creelbox File Summary\r\n";
  ASSERT_NE(clean.find(title), std::string::npos);
  EXPECT_EQ(virt::PrinterOutput(), clean.erase(clean.find(title), title.size()));
}

TEST_F(PrinterErrorTest, BlankSheetWithOkThenCancel) {
  print::PrintBlankSheet();
  const std::string clean = virt::PrinterOutput();
  struct {
    PrinterCall call;
    int after;
  } cases[] = {{PrinterCall::Begin, 0}, {PrinterCall::Write, 20}, {PrinterCall::End, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.call));
    SetUp();
    virt::FailPrinter(c.call, 2, 1, c.after);
    virt::Key('O');
    print::PrintBlankSheet();
    EXPECT_EQ(virt::PrinterOutput(), clean);

    SetUp();
    virt::FailPrinter(c.call, 2, 1, c.after);
    virt::Key('C');
    print::PrintBlankSheet();
    EXPECT_EQ(virt::PrinterOutput(), "");
    EXPECT_FALSE(virt::PrinterJobOpen());
    EXPECT_EQ(tui::StackDepth(), 0);
  }
}

}  // namespace
