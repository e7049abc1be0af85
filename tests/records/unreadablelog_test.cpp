// A log that is there but cannot be read: every command that reads the
// current log says why it cannot be opened, not that the log is empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/appstate.h"
#include "app/tables.h"
#include "app/tempdir.h"
#include "main/dispatch.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/file_seam.h"
#include "tui/screen_virtual.h"

namespace {

namespace virt = tui::virt;
using app::Command;
using tui::fileseam::FileStep;

class UnreadableLog : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::string error;
    ASSERT_TRUE(
        app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error));
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.CurrentFile = (dir.path() / "LAKE.DBF").string();
  }
  // The screen of the command as it waits for a key.
  std::string ScreenOf(Command command) {
    SetUp();
    EXPECT_THROW(app::RunCommand(state, command), tui::screen::ScriptExhausted);
    return virt::ScreenDump();
  }

  testing_support::TempDir dir;
  app::AppState state;
};

const Command READERS[] = {Command::QuickLook,  Command::CatchSummary, Command::SortLog,
                           Command::WhatWorked, Command::FindTrips,    Command::ExportCsv,
                           Command::EditTrips,  Command::PrintSummary, Command::PrintAllTrips};

TEST_F(UnreadableLog, EveryCommandThatReadsTheLogSaysWhyItCannotBeOpened) {
  testing_support::WriteLog("LAKE.DBF", {testing_support::MakeTrip({})});
  {
    // No permission to read it (as root the system would not refuse).
    tui::fileseam::ScopedFileFault fault([](FileStep at, const std::string& path) {
      return at == FileStep::Open && path.find("LAKE.DBF") != std::string::npos ? EACCES : 0;
    });
    for (Command command : READERS) {
      SCOPED_TRACE(int(command));
      std::string screen = ScreenOf(command);
      EXPECT_NE(screen.find("Filename \"LAKE.DBF\" cannot be opened: Permission denied"),
                std::string::npos)
          << screen;
      EXPECT_EQ(screen.find("Contains No Records"), std::string::npos);
    }
  }
  // Not a file at all.
  std::filesystem::remove("LAKE.DBF");
  std::filesystem::create_directory("LAKE.DBF");
  std::string screen = ScreenOf(Command::QuickLook);
  EXPECT_NE(screen.find("Filename \"LAKE.DBF\" cannot be opened: "), std::string::npos) << screen;
  // A log that is not there, or is empty, still has no records.
  std::filesystem::remove("LAKE.DBF");
  for (bool empty : {false, true}) {
    if (empty) testing_support::WriteLog("LAKE.DBF", {});
    screen = ScreenOf(Command::CatchSummary);
    EXPECT_NE(screen.find("Data File \"LAKE.DBF\" Contains No Records!"), std::string::npos)
        << screen;
  }
}

}  // namespace
