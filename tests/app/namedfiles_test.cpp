// Files the program opens by a fixed or configured name: a pipe or a
// directory of that name is refused at once, never waited on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/appstate.h"
#include "app/config.h"
#include "app/tables.h"
#include "app/tempdir.h"
#include "app/triprecord.h"
#include "tui/tui.h"

namespace {

using testing_support::TempDir;

// The settings case leaves the argument of `opens` unused, because ReadConfiguration takes no
// path; a CurrentFile that is still empty then tells that nothing was read.
struct NamedFileCase {
  const char* name;
  const char* file;
  std::function<bool(const std::string&)> opens;  // true when the reader took the file
};

const NamedFileCase CASES[] = {
    {"settings", "DBFV18.OVL",
     [](const std::string&) {
       app::AppState st;
       app::ReadConfiguration(st);
       return !st.CurrentFile.empty();
     }},
    {"tables", "DBFV4.OVL",
     [](const std::string& p) {
       app::AppState st;
       std::string error;
       return app::ReadTablesFile(p, st, error);
     }},
    {"resources", "DBFV1.OVL", [](const std::string& p) { return tui::LoadMenus(p, 1, 1) == 0; }},
    {"trip log", "LOG.DBF",
     [](const std::string& p) {
       app::TripFile f;
       // Open is tried only after OpenReadOnly has refused, so the case passes only when both
       // refuse.
       return f.OpenReadOnly(p) || f.Open(p, false);
     }},
    {"opening anything", "ANY.TXT",
     [](const std::string& p) {
       int fd = -1;
       bool ok = bool(tui::OpenFile(p, O_RDONLY, fd));
       tui::CloseFile(fd);
       return ok;
     }},
};

TEST(NamedFiles, APipeOrADirectoryOfThatNameIsRefusedAtOnce) {
  for (const auto& c : CASES) {
    for (bool fifo : {true, false}) {
      // A new directory for each pass: the pipe and the directory of one case bear the same name
      // and could not stand side by side.
      TempDir dir;
      if (fifo)
        ASSERT_EQ(mkfifo(c.file, 0644), 0);
      else
        std::filesystem::create_directory(c.file);
      // Opening a pipe for reading waits for a writer, and none comes here, so a reader that
      // waited would hang the test instead of failing it.
      EXPECT_FALSE(c.opens(c.file)) << c.name << (fifo ? " over a pipe" : " over a directory");
    }
  }
}

TEST(NamedFiles, ATableFileFarLargerThanAnyTableIsRefusedUnread) {
  TempDir dir;
  {
    std::FILE* f = std::fopen("DBFV4.OVL", "wb");
    std::fseek(f, 1L << 30, SEEK_SET);  // a sparse gigabyte
    std::fputc('1', f);
    std::fclose(f);
  }
  app::AppState st;
  std::string error;
  EXPECT_FALSE(app::ReadTablesFile("DBFV4.OVL", st, error));
  // The message tells a refusal for size from another failure, such as a missing file.
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
