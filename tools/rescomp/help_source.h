// Sources of the screen and help library ("DBFV5.OVL"): one or more topics per
// file (resources/help/*.hlp), each a header and a picture.
//
//   # a comment (outside pictures)
//   topic 40                       starts topic 40
//   title "Creelbox Help" top-centre
//                                  title text (at most 20 characters) and its
//                                  place: top-left, top-centre, top-right,
//                                  bottom-left, bottom-centre, bottom-right
//   at 0 0                         top row and left column of the frame;
//                                  0 centres the window on that axis
//   size 20 70                     displayed height and width, frame included;
//                                  "size auto 70": as tall as the picture needs,
//                                  at most 23 rows
//   colour yellow on blue          text attribute: "FG on BG [blink]" or a
//                                  number such as 0x1E
//   frame 2  shadow 2  effect 1    border style 0-15, shadow 0-3, open effect
//                                  0-11 (several settings may share a line)
//   flags closebox move clickraise close buttons vscroll
//                                  window flags by name (closebox resize move
//                                  hscroll vscroll clickraise noframe notnext
//                                  close buttons autoscroll) or a number;
//                                  "scrollbars" adds vscroll / hscroll only
//                                  when the picture is taller / wider than
//                                  the window
//   help yes                       the help-window bit (RunHelp pages it)
//   ink y yellow on blue           a colour letter for the picture
//   picture
//   |Text of the first row, exactly as shown (UTF-8, code page 437 glyphs)
//   :       yyyyyyyy               colours of the row above: blank or "."
//                                  is the text attribute, a letter its ink
//   |Second row
//   end
//
// Settings written before the first "topic" line are the defaults of every
// topic of that file; a topic's own settings override them.
//
// The picture's rows become the virtual screen's lines from row 1. The
// compiler sizes the virtual screen so that the window scrolls exactly over
// the picture: rows + the frame's two + the button area's two when the
// picture is taller than the window, otherwise the window's height; a line is
// the window's client width or the longest row, whichever is more.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tui/helpfile.h"

namespace rescomp {

using HelpTopics = std::map<int, tui::detail::HelpTopicRecord>;

// Adds the topics of one source file; problems go to `errors` as
// "file:line: message". A topic number given twice is an error.
void CompileHelpSource(std::string_view fileName, std::string_view text, HelpTopics& topics,
                       std::vector<std::string>& errors);

// Checks the whole library (topic 0 must exist) and lays it out.
bool BuildHelpLibrary(const HelpTopics& topics, std::vector<std::uint8_t>& out,
                      std::vector<std::string>& errors);

}  // namespace rescomp
