// One event of the poll as a value: what happened and what it concerns.
#pragma once

#include <string>

namespace tui {

struct Event {
  int code = 0;          // the event code GetEvent(0) returns (EV_* in tui_keys.h)
  std::string key;       // the key as typed: a character, or a zero byte and the scan code
  int command = 0;       // EV_MENU: the choice code, menu x 100 + item
  int hotKey = -1;       // EV_HOTKEY: the id the key was registered under
  int window = 0;        // a window event (EV_RAISED .. EV_HSCROLL_RIGHT): its window
  int zone = -1;         // EV_ZONE_*: the zone of its table
  int object = 0;        // a form event: the form object
  int row = 0, col = 0;  // a mouse event: the screen cell
};

// Runs one pass of the event loop and returns its event; GetEvent(0) is its
// code, and GetEvent's queries tell the same details afterwards.
Event NextEvent();

}  // namespace tui
