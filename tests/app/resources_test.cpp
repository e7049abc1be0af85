/*
 * Checks the search for resource files: the directories are tried in order, the first that holds
 * the file wins, and a failed search can say where it looked. The lookups run in a TempDir, which
 * is also the current directory that \".\" stands for.
 */
#include "app/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tempdir.h"
#include "tui/screen.h"

using testing_support::TempDir;
using testing_support::WriteText;
namespace fs = std::filesystem;

TEST(ResourceLookup, CurrentDirectoryWinsOverTheProgramsDirectories) {
  TempDir tmp;
  fs::create_directories("bin");
  fs::create_directories("share/creelbox");
  WriteText("bin/DBFV1.OVL", "beside");
  WriteText("share/creelbox/DBFV1.OVL", "installed");
  WriteText("share/creelbox/DBFV5.OVL", "installed");
  std::vector<std::string> dirs{".", "bin", "share/creelbox"};

  EXPECT_EQ(app::LookupResourceIn("DBFV1.OVL", dirs).path, "bin/DBFV1.OVL");
  EXPECT_EQ(app::LookupResourceIn("DBFV5.OVL", dirs).path, "share/creelbox/DBFV5.OVL");
  // Written only now, so that the lookups above had to go past \".\" to the later directories. A
  // find in \".\" gives the bare name, without \"./\".
  WriteText("DBFV1.OVL", "private copy");
  EXPECT_EQ(app::LookupResourceIn("DBFV1.OVL", dirs).path, "DBFV1.OVL");
}

TEST(ResourceLookup, MissingFileSaysWhichAndWhere) {
  TempDir tmp;
  fs::create_directories("DBFV5.OVL");  // a directory of that name is not the file
  auto lookup = app::LookupResourceIn("DBFV5.OVL", {".", "/nonexistent/bin"});
  EXPECT_FALSE(lookup.found);
  EXPECT_EQ(lookup.searched, (std::vector<std::string>{".", "/nonexistent/bin"}));
  std::string msg = app::MissingResourceMessage("DBFV5.OVL", lookup);
  EXPECT_NE(msg.find("DBFV5.OVL"), std::string::npos) << msg;
  EXPECT_NE(msg.find(tmp.path().string() + " (the current directory)"), std::string::npos) << msg;
  EXPECT_NE(msg.find("/nonexistent/bin"), std::string::npos) << msg;

  EXPECT_THROW(app::RequireResources({"NOSUCH.OVL"}), tui::screen::FatalError);
}

TEST(ResourceLookup, SearchesBesideTheExecutableAndItsShareDirectory) {
  auto dirs = app::ResourceSearchDirs();
  // ASSERT, because the lines below index the list.
  ASSERT_EQ(dirs.size(), 3u);
  EXPECT_EQ(dirs[0], ".");
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(dirs[1], exe.parent_path().string());
  // The share directory is a sibling of the program's own: for a program in /usr/bin it is
  // /usr/share/creelbox.
  EXPECT_EQ(dirs[2], (exe.parent_path().parent_path() / "share" / "creelbox").string());
}
