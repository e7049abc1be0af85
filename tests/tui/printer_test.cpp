// Printer output of the terminal backend: a named file or device, or lp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tui/screen_term_printer.h"

namespace {

using tui::term::BeginJob;
using tui::term::EndJob;
using tui::term::PrinterJob;
using tui::term::PrintToDevice;
using tui::term::PrintToSpooler;
using tui::term::WriteJob;

// Checks how print jobs reach a file, a device or the lp command, and which code each failure
// gives. PrinterTest gives every test its own temporary directory, where FakeLp can put a shell
// script that stands in for lp and records its input or arguments; ReadAll then reads back what
// arrived. PrintToDevice and PrintToSpooler send a whole text in one call, while BeginJob,
// WriteJob and EndJob do it in steps, with EndJob's flag choosing between sending and dropping.
// PATH is shared by the whole process, so it is saved before each test and put back after it.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterTest : public ::testing::Test {
 protected:
  std::string dir;
  std::string oldPath;
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/creelbox-printer-XXXXXX";
    dir = mkdtemp(tmpl);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    // PATH goes back first because the shell looks up rm through it, and a test may have left it
    // pointing at a directory without any commands.
    setenv("PATH", oldPath.c_str(), 1);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  // A stand-in lp in its own PATH directory.
  void FakeLp(const std::string& script) {
    std::string bin = dir + "/bin";
    mkdir(bin.c_str(), 0755);
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run.
    std::ofstream(bin + "/lp") << "#!/bin/sh\n" << script << "\n";
    chmod((bin + "/lp").c_str(), 0755);
    // The script's directory comes first so that its lp is found before an installed one; the
    // system directories stay because the scripts call cat and touch.
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  }
};

TEST_F(PrinterTest, DeviceFileIsAppendedTo) {
  std::string file = dir + "/printer.txt";
  EXPECT_EQ(PrintToDevice(file.c_str(), "page one\r\n"), 0);
  EXPECT_EQ(PrintToDevice(file.c_str(), "\x0c"), 0);
  EXPECT_EQ(ReadAll(file), "page one\r\n\x0c");
}

TEST_F(PrinterTest, DeviceFailuresMapToThePrinterErrors) {
  // On Linux every write to /dev/full fails with "no space left", which gives a full disk without
  // filling one.
  EXPECT_EQ(PrintToDevice("/dev/full", "text"), 2) << "a full disk is out of paper";
  EXPECT_EQ(PrintToDevice((dir + "/no/such/dir/lpt1").c_str(), "text"), 1) << "no device";
}

TEST_F(PrinterTest, APipeWithNoReaderIsAPrinterThatIsNotThere) {
  std::string fifo = dir + "/lpt1";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A plain open of a FIFO for writing waits until someone reads it, so a blocking open would hang
  // the test here.
  EXPECT_EQ(PrintToDevice(fifo.c_str(), "text"), 1) << "at once, not hanging in open()";
}

TEST_F(PrinterTest, SpoolerGetsTheTextOnItsInput) {
  FakeLp("cat > '" + dir + "/job.txt'");
  EXPECT_EQ(PrintToSpooler("trip summary\r\n"), 0);
  EXPECT_EQ(ReadAll(dir + "/job.txt"), "trip summary\r\n");
}

TEST_F(PrinterTest, SpoolerRefusalIsADeviceFaultWithLpsReason) {
  FakeLp("echo 'lp: Error - No default destination.' >&2; echo second >&2; exit 1");
  PrinterJob job;
  ASSERT_EQ(BeginJob(job, nullptr), 0);
  // The script exits without reading its input, and this is more than a Linux pipe holds by
  // default, so sending meets a closed pipe. The result must still be lp's own message.
  ASSERT_EQ(WriteJob(job, std::string(200000, 'x')), 0);
  EXPECT_EQ(EndJob(job, true), 1);
  EXPECT_EQ(job.error, "lp: Error - No default destination.") << "the first line only";
  EndJob(job, false);
  // This directory is never created, so no lp can be found at all, which has a code apart from a
  // refusal by lp.
  setenv("PATH", (dir + "/empty").c_str(), 1);
  EXPECT_EQ(PrintToSpooler("text"), 4) << "no lp installed: no print queue";
}

// What lp is started with: the job's title, then the layout options that fit
// a 79 x 63 page on any queue, or the words of the setting instead. Each
// argument is one line of args.txt.
TEST_F(PrinterTest, LpGetsTheTitleAndTheLayoutOptions) {
  FakeLp("for a; do printf '%s\\n' \"$a\"; done > '" + dir + "/args.txt'; cat >/dev/null");
  // A null setting gives the default layout, an empty one gives no options. By the defaults 79
  // columns at 12 per inch take 6.6 inches and 63 lines at 7 per inch take 9; margins of 36
  // points, half an inch, make that about 7.6 by 10, which fits both Letter and A4.
  struct Case {
    const char* setting;
    const char* title;
    std::string args;
  } cases[] = {
      {nullptr, "Creelbox: all trips of BASS.DBF",
       "-t\nCreelbox: all trips of BASS.DBF\n-o\ncpi=12\n-o\nlpi=7\n-o\npage-left=36\n-o\n"
       "page-right=36\n-o\npage-top=36\n-o\npage-bottom=36\n"},
      {"-o raw", "T", "-t\nT\n-o\nraw\n"},
      {"  -d  lab;rm  ", "T", "-t\nT\n-d\nlab;rm\n"},  // words only, never a shell
      {"", "T", "-t\nT\n"},
  };
  for (const Case& c : cases) {
    PrinterJob job;
    ASSERT_EQ(BeginJob(job, nullptr, c.title, c.setting), 0);
    ASSERT_EQ(WriteJob(job, "x\r\n"), 0);
    ASSERT_EQ(EndJob(job, true), 0);
    EXPECT_EQ(ReadAll(dir + "/args.txt"), c.args) << (c.setting ? c.setting : "(unset)");
  }
}

// A dropped job leaves a printer file as it was, even after blocks of it
// were written.
TEST_F(PrinterTest, ADroppedJobLeavesNothingInTheFile) {
  std::string file = dir + "/printer.txt";
  ASSERT_EQ(PrintToDevice(file.c_str(), "earlier job\x0c"), 0);
  PrinterJob job;
  ASSERT_EQ(BeginJob(job, file.c_str()), 0);
  // 3000 lines of 81 bytes are 243000 bytes, enough for blocks to reach the file before the job
  // ends.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(WriteJob(job, std::string(79, 'x') + "\r\n"), 0);
  EXPECT_GT(ReadAll(file).size(), 100000u) << "blocks go out while the job runs";
  EXPECT_EQ(EndJob(job, false), 0);
  EXPECT_EQ(ReadAll(file), "earlier job\x0c");
}

TEST_F(PrinterTest, AFullDeviceFailsTheWriteAndTheSend) {
  PrinterJob job;
  ASSERT_EQ(BeginJob(job, "/dev/full"), 0);
  // Succeeds because the text is only gathered so far; the second write fills the block that the
  // device refuses.
  EXPECT_EQ(WriteJob(job, std::string(40000, 'x')), 0);
  EXPECT_EQ(WriteJob(job, std::string(40000, 'y')), 2) << "the first block does not fit";
  EXPECT_EQ(EndJob(job, true), 2);
  // A failed send leaves the job to be dropped, and dropping it reports no error.
  EXPECT_EQ(EndJob(job, false), 0);
}

TEST_F(PrinterTest, TheQueueGetsUtf8AndNothingOfADroppedJob) {
  // The script appends, so a second run that got any text would show up in jobs.txt.
  FakeLp("cat >> '" + dir + "/jobs.txt'");
  EXPECT_EQ(PrintToSpooler("\xC9\xCD\xBB \xB0\xDB caf\x82\r\n\x0c"), 0);
  EXPECT_EQ(ReadAll(dir + "/jobs.txt"), "╔═╗ ░█ café\r\n\x0c");
  PrinterJob job;
  ASSERT_EQ(BeginJob(job, nullptr), 0);
  ASSERT_EQ(WriteJob(job, "half a job"), 0);
  EXPECT_EQ(EndJob(job, false), 0);
  EXPECT_EQ(ReadAll(dir + "/jobs.txt"), "╔═╗ ░█ café\r\n\x0c") << "lp never ran";
}

// lp refuses the job once (a stopped scheduler); the same job sent again goes whole.
TEST_F(PrinterTest, ARefusedJobCanBeSentAgain) {
  // The first run finds no marker file, creates it and refuses; the second finds it and saves its
  // input.
  FakeLp("if [ -e '" + dir + "/once' ]; then cat > '" + dir + "/job.txt'; else touch '" + dir +
         "/once'; exit 1; fi");
  PrinterJob job;
  ASSERT_EQ(BeginJob(job, nullptr), 0);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(WriteJob(job, "line " + std::to_string(i) + "\r\n"), 0);
  EXPECT_EQ(EndJob(job, true), 1);
  EXPECT_EQ(EndJob(job, true), 0);
  std::string job1 = ReadAll(dir + "/job.txt");
  EXPECT_EQ(job1.substr(0, 8), "line 0\r\n");
  EXPECT_EQ(job1.size(), std::size_t(10 * 8 + 90 * 9 + 900 * 10 + 1000 * 11));
}

}  // namespace
