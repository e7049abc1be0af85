// Threads for the whole-log commands (sort, import): a few workers beside
// the calling thread. They take none of the signals that end the program, so
// that its handler always stops the calling thread where it stands (before
// it can begin a new file that the handler would not know to remove).
#pragma once

#include <functional>
#include <thread>

namespace app {

// The threads to use on this machine: 1 to `most`.
unsigned WorkerCount(unsigned most);

// Starts `work` on a thread of its own (std::system_error without one).
std::thread StartWorker(std::function<void()> work);

// Runs work(0) ... work(n - 1) at the same time, work(0) on the calling
// thread; a part for which no thread can be had runs there too, after it.
// A part's std::bad_alloc is thrown again once all have ended.
void RunTogether(unsigned n, const std::function<void(unsigned part)>& work);

}  // namespace app
