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

using tui::term::PrintToDevice;
using tui::term::PrintToSpooler;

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
    char tmpl[] = "/tmp/creelbox-printer-XXXXXX";
    dir = mkdtemp(tmpl);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  // A stand-in lp in its own PATH directory.
  void FakeLp(const std::string& script) {
    std::string bin = dir + "/bin";
    mkdir(bin.c_str(), 0755);
    std::ofstream(bin + "/lp") << "#!/bin/sh\n" << script << "\n";
    chmod((bin + "/lp").c_str(), 0755);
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
  EXPECT_EQ(PrintToDevice("/dev/full", "text"), 2) << "a full disk is out of paper";
  EXPECT_EQ(PrintToDevice((dir + "/no/such/dir/lpt1").c_str(), "text"), 1) << "no device";
}

TEST_F(PrinterTest, SpoolerGetsTheTextOnItsInput) {
  FakeLp("cat > '" + dir + "/job.txt'");
  EXPECT_EQ(PrintToSpooler("trip summary\r\n"), 0);
  EXPECT_EQ(ReadAll(dir + "/job.txt"), "trip summary\r\n");
}

TEST_F(PrinterTest, SpoolerRefusalOrAbsenceIsADeviceFault) {
  FakeLp("echo 'lp: Error - No default destination.' >&2; exit 1");
  EXPECT_EQ(PrintToSpooler(std::string(200000, 'x')), 1);
  setenv("PATH", (dir + "/empty").c_str(), 1);
  EXPECT_EQ(PrintToSpooler("text"), 1) << "no lp installed";
}

}  // namespace
