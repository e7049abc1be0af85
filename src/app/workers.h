// Threads for the whole-log commands (sort, import): a few workers beside
// the calling thread. They take none of the signals that end the program, so
// that its handler always stops the calling thread where it stands (before
// it can begin a new file that the handler would not know to remove).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

// The threads to use on this machine: 1 to `most`.
unsigned WorkerCount(unsigned most);

// Starts `work` on a thread of its own (std::system_error without one).
std::thread StartWorker(std::function<void()> work);

// Runs work(0) ... work(n - 1) at the same time, work(0) on the calling
// thread; a part for which no thread can be had runs there too, after it.
// A part's std::bad_alloc is thrown again once all have ended.
void RunTogether(unsigned n, const std::function<void(unsigned part)>& work);

// Threads kept for many runs of parts, as RunTogether runs them, so that a
// reader of many windows does not start threads for each.
class WorkerPool {
 public:
  // Up to `threads` beside the caller (fewer when they cannot be had).
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // work(0) ... work(n - 1), the calling thread taking parts too; returns
  // once all have ended. A part's std::bad_alloc is thrown again then.
  void Run(unsigned n, const std::function<void(unsigned part)>& work);

 private:
  void Serve();
  bool TakePart(std::unique_lock<std::mutex>& held);
  std::mutex lock_;
  std::condition_variable wake_, ended_;
  std::vector<std::thread> threads_;
  const std::function<void(unsigned)>* work_ = nullptr;
  unsigned parts_ = 0, next_ = 0, running_ = 0;
  bool outOfMemory_ = false, quit_ = false;
};

}  // namespace app
