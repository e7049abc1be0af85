// The printer of the terminal backend: a file or device named by the user, or
// the system's default print queue. Results as the printer calls give them:
// 0 ok, 1 device fault (no queue, no device), 2 out of paper (full disk),
// 3 anything else.
//
// A printout is one job. For the queue it is gathered in an unnamed temporary
// file and handed whole to `lp` when it is sent, so a job that is dropped (or
// fails half-way) never reaches the queue; the queue gets UTF-8. A named file
// or device gets the code page 437 bytes as they come, in blocks; a regular
// file is cut back to where the job began when the job is dropped. (A
// character device prints what it was given: nothing can be called back.)
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tui::term {

struct PrinterJob {
  int fd = -1;
  bool spooled = false;  // for lp; otherwise a named file or device
  bool regular = false;  // a regular file, which can be cut back
  off_t start = 0;       // the file's length when the job began
  off_t written = 0;     // bytes of the job written so far
  std::string lp;        // the lp found on PATH
  std::string pending;   // text not written yet
};

// Starts a job for `device` (null or empty: the default queue). A missing
// queue (no lp on PATH) or device is a device fault.
int BeginJob(PrinterJob& job, const char* device);
// Adds text to the job. A failure leaves the job as it was before the call,
// so the same text can be given again.
int WriteJob(PrinterJob& job, std::string_view cp437);
// send: writes the rest and, for the queue, runs lp on the whole job (its
// messages are discarded: the screen is ours). A failure keeps the job, so
// the send can be tried again. !send: drops the job. Either way the job is
// closed when the result is 0.
int EndJob(PrinterJob& job, bool send);

// Code page 437 text as UTF-8 for a print queue: box, block and other
// characters converted; carriage return, line feed, form feed and tab stay
// controls.
std::string PrintoutUtf8(std::string_view cp437);

// A whole job at once, appended to a file or device / given to lp.
int PrintToDevice(const char* path, std::string_view text);
int PrintToSpooler(std::string_view text);

}  // namespace tui::term
