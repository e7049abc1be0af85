// The "What worked" printout: the report's lines under a heading, pages of
// 60 lines ended by the title line and a form feed, in one printer job.
#include "print/printwhatworked.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/printer.h"
#include "support/screen_test.h"

namespace {
namespace virt = tui::virt;

class PrintWhatWorkedTest : public testing_support::ScreenTest {};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PrintWhatWorkedTest, TheLinesOnPagesOfOneJob) {
  std::vector<std::string> lines = {"LOG.DBF: 2 trips", "", "Best lure  Trips",
                                    "  Spinner      1  \xDE\xDB\xDD"};
  for (int i = 0; i < 70; ++i) lines.push_back("  row " + std::to_string(i));
  virt::Key(virt::ENTER);  // "What worked is printed"
  print::PrintWhatWorked(lines);
  const std::string& out = virt::PrinterOutput();
  EXPECT_NE(out.find("Creelbox What Worked\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\n   Spinner      1  \xDE\xDB\xDD\r\n"), std::string::npos) << out;
  EXPECT_EQ(Count(out, std::string(print::PRINT_TITLE_LINE) + print::FORM_FEED), 2) << "two pages";
  EXPECT_EQ(Count(out, "Creelbox What Worked"), 2) << "each page has its heading";
  EXPECT_NE(out.find("  row 69\r\n"), std::string::npos);
  EXPECT_EQ(Count(virt::PrinterLog().empty() ? "" : virt::PrinterLog().back(), "send"), 1);
  EXPECT_EQ(tui::StackDepth(), 0);
}

// A lure name holding control bytes (from an imported trip) prints them as
// blanks.
TEST_F(PrintWhatWorkedTest, ControlBytesInALinePrintAsBlanks) {
  virt::Key(virt::ENTER);
  print::PrintWhatWorked({"  Spin\x1b[2Jner\f\t 1"});
  const std::string& out = virt::PrinterOutput();
  EXPECT_NE(out.find("\r\n   Spin [2Jner   1\r\n"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "\f"), 1);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

}  // namespace
