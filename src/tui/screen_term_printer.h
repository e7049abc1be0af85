// The printer of the terminal backend: a file or device named by the user, or
// the system's default print queue. Results as the printer calls give them:
// 0 ok, 1 device fault (no device, a queue that refused the job), 2 out of
// paper (full disk), 3 anything else, 4 no print queue (no lp on PATH).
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
#include <vector>

namespace tui::term {

struct PrinterJob {
  int fd = -1;
  bool spooled = false;              // for lp; otherwise a named file or device
  bool regular = false;              // a regular file, which can be cut back
  off_t start = 0;                   // the file's length when the job began
  off_t written = 0;                 // bytes of the job written so far
  std::string lp;                    // the lp found on PATH
  std::string title;                 // the job's title in the queue
  std::vector<std::string> options;  // lp's layout options
  std::string pending;               // text not written yet
  std::string error;                 // lp's first line of error output when it refused the job
};

// A print queue lays plain text out at its own defaults (10 characters and 6
// lines an inch) inside the driver's margins: 60 lines on Letter, 77 columns
// on A4, too few for the 79 x 63 page. 12 characters and 7 lines an inch in
// half-inch margins (36 points) give 90 x 70 on Letter and 87 x 74 on A4,
// whatever margins the driver adds inside that.
constexpr const char* DEFAULT_LP_OPTIONS =
    "-o cpi=12 -o lpi=7 -o page-left=36 -o page-right=36 -o page-top=36 -o page-bottom=36";

// The words of the layout options (CREELBOX_LP_OPTIONS; null: the default
// set above; empty: none). Words are separated by blanks; no shell is
// involved, so quotes and other shell characters are passed as they are.
std::vector<std::string> LpOptions(const char* setting);

// Starts a job for `device` (null or empty: the default queue, with `title`
// and the lp options of `lpOptions` as LpOptions reads them). A missing
// device is a device fault; no lp on PATH is result 4 (no print queue).
int BeginJob(PrinterJob& job, const char* device, std::string_view title = {},
             const char* lpOptions = nullptr);
// Adds text to the job. A failure leaves the job as it was before the call,
// so the same text can be given again.
int WriteJob(PrinterJob& job, std::string_view cp437);
// send: writes the rest and, for the queue, runs lp on the whole job (the
// first line of its error output kept in `error` when it refuses the job). A failure keeps the job,
// so the send can be tried again. !send: drops the job. Either way the job is closed when the
// result is 0.
int EndJob(PrinterJob& job, bool send);

// Code page 437 text as UTF-8 for a print queue: box, block and other
// characters converted; carriage return, line feed, form feed and tab stay
// controls.
std::string PrintoutUtf8(std::string_view cp437);

// A whole job at once, appended to a file or device / given to lp.
int PrintToDevice(const char* path, std::string_view text);
int PrintToSpooler(std::string_view text);

}  // namespace tui::term
