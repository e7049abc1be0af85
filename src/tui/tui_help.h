// Toolkit operations, help group (included by tui.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Names the library of stored screens and help topics.
struct HelpContext {
  // 0 draw and forget; 1 show as a window; 2 as 1, and a topic marked as a
  // help window gets WF_HELP (so RunHelp pages it).
  int Mode = 2;
  // 0: every topic in one indexed file; otherwise one file per topic, named
  // by the topic number and Extension.
  int OneFilePerTopic = 0;
  std::string FileName = "DBFV5.OVL";
  std::string Path;  // put before FileName when the name holds no "/"
  std::string Extension = ".TPC";
};

// Loads a topic into a new window and displays it; a topic the library does
// not hold shows topic 0. Returns the window's handle (mode 0 draws the
// picture and frees the window again: 0). A missing file leaves toolkit
// error 53 and a damaged one 63, with nothing shown; success leaves 0.
int ShowHelp(int topic, const HelpContext& context);
// As ShowHelp, but the window is only defined, not displayed.
int LoadHelp(int topic, const HelpContext& context);
// When the top window is a help window: lets the user page it until Enter,
// Esc, F1, its close box or "< Ok >" ends it, then closes it. Otherwise
// returns at once.
void RunHelp();

}  // namespace tui
