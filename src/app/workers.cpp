// Worker threads that leave the ending signals to the calling thread.
#include "app/workers.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <vector>

namespace app {

namespace {

// The signals sent to end the program; a fault (SIGSEGV, SIGBUS ...) stays
// with the thread that makes it.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGTSTP, SIGWINCH};

// Holds the ending signals back in the calling thread while it lives, so
// that a thread started meanwhile is born with them held back.
struct SignalsHeldBack {
  sigset_t old;
  SignalsHeldBack() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ENDING_SIGNALS) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &old);
  }
  ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
};

}  // namespace

unsigned WorkerCount(unsigned most) {
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
}

std::thread StartWorker(std::function<void()> work) {
  SignalsHeldBack held;
  return std::thread(std::move(work));
}

void RunTogether(unsigned n, const std::function<void(unsigned part)>& work) {
  std::atomic<bool> outOfMemory{false};
  auto run = [&](unsigned part) {
    try {
      work(part);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  };
  std::vector<std::thread> threads;
  unsigned started = 1;
  try {
    for (; started < n; ++started)
      threads.push_back(StartWorker([&run, started] { run(started); }));
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  run(0);
  for (unsigned part = started; part < n; ++part) run(part);
  for (std::thread& t : threads) t.join();
  if (outOfMemory) throw std::bad_alloc();
}

WorkerPool::WorkerPool(unsigned threads) {
  try {
    for (unsigned i = 0; i < threads; ++i) threads_.push_back(StartWorker([this] { Serve(); }));
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> held(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

// Runs the next part of the work in hand, if any is left; false if not.
bool WorkerPool::TakePart(std::unique_lock<std::mutex>& held) {
  if (!work_ || next_ >= parts_) return false;
  const unsigned part = next_++;
  ++running_;
  const std::function<void(unsigned)>& work = *work_;
  held.unlock();
  bool failed = false;
  try {
    work(part);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  held.lock();
  outOfMemory_ = outOfMemory_ || failed;
  if (--running_ == 0 && next_ >= parts_) ended_.notify_all();
  return true;
}

void WorkerPool::Serve() {
  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    wake_.wait(held, [this] { return quit_ || (work_ && next_ < parts_); });
    if (quit_) return;
    while (TakePart(held)) {
    }
  }
}

void WorkerPool::Run(unsigned n, const std::function<void(unsigned part)>& work) {
  std::unique_lock<std::mutex> held(lock_);
  work_ = &work;
  parts_ = n;
  next_ = 0;
  outOfMemory_ = false;
  wake_.notify_all();
  while (TakePart(held)) {
  }
  ended_.wait(held, [this] { return running_ == 0; });
  work_ = nullptr;
  if (outOfMemory_) throw std::bad_alloc();
}

}  // namespace app
