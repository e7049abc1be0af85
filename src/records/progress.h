// The progress window of a long pass over a file (a CSV export or import of
// a big log): the "Reading File, Please Wait" frame with its bar, shown only
// for a file big enough to take a moment, and drawn only when the bar grows.
#pragma once

#include <cstdint>

namespace records {

struct Progress {
  int window = 0;  // 0: not shown
  std::int64_t total = 1;
  int shown = -1;  // half cells drawn
};

// Opens the window when `total` bytes are worth one.
Progress OpenProgress(std::int64_t total);
// The bar for `done` of the total bytes.
void ShowProgress(Progress& p, std::int64_t done);
void CloseProgress(Progress& p);

}  // namespace records
