// The new file of a sorted log: the trips copied in sorted order out of a
// read-only mapping of the log (no second copy of the log in memory) by
// worker threads, a block each, while the calling thread writes the blocks
// in order past the page cache (directfile.h).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "app/directfile.h"
#include "app/logsort_job.h"
#include "app/workers.h"
#include "tui/tui_file.h"

namespace app::logsort {

namespace {

constexpr std::size_t PREFETCH_AHEAD = 16;  // records

// The log's records read by number: from a read-only mapping of the log
// (page cache, no copy of the log in the program's memory), or by pread
// where the log cannot be mapped.
struct LogRecords {
  int fd = -1;
  std::size_t bytes = 0;
  const std::uint8_t* map = nullptr;
  LogRecords(int file, long records) : fd(file), bytes(std::size_t(records) * TRIP_RECORD_SIZE) {
    if (bytes == 0) return;
    void* m = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (m != MAP_FAILED) map = static_cast<const std::uint8_t*>(m);
  }
  ~LogRecords() {
    if (map) munmap(const_cast<std::uint8_t*>(map), bytes);
  }
  LogRecords(const LogRecords&) = delete;
  LogRecords& operator=(const LogRecords&) = delete;
  // Asks the processor for a record a little ahead of its copy: the trips
  // come from all over the log, and each would otherwise wait for memory.
  void Prefetch(long record) const {
    if (!map) return;
    const std::uint8_t* p = map + std::size_t(record) * TRIP_RECORD_SIZE;
    for (int line = 0; line < TRIP_RECORD_SIZE; line += 64) __builtin_prefetch(p + line);
  }
  bool Copy(long record, std::uint8_t* to, std::string& error) const {
    if (map) {
      std::memcpy(to, map + std::size_t(record) * TRIP_RECORD_SIZE, TRIP_RECORD_SIZE);
      return true;
    }
    return ReadLogAt(fd, to, TRIP_RECORD_SIZE, std::int64_t(record) * TRIP_RECORD_SIZE, error);
  }
};

std::size_t BlockCount(const SortJob& job) {
  return (job.count + BLOCK_RECORDS - 1) / BLOCK_RECORDS;
}

// Copies the trips of new-log block `block` in sorted order to `to`; its
// size in bytes, 0 on a failure.
std::size_t GatherBlock(const LogRecords& source, const SortJob& job, std::size_t block,
                        std::uint8_t* to, std::string& error) {
  const std::size_t first = block * BLOCK_RECORDS;
  const std::size_t count = std::min(job.count - first, BLOCK_RECORDS);
  const Image* images = job.images.get() + first;
  for (std::size_t i = 0; i < count; ++i) {
    if (first + i + PREFETCH_AHEAD < job.count)
      source.Prefetch(job.RecordOf(images[i + PREFETCH_AHEAD].Place()));
    if (!source.Copy(job.RecordOf(images[i].Place()), to + i * TRIP_RECORD_SIZE, error)) return 0;
  }
  return count * TRIP_RECORD_SIZE;
}

// The blocks of the new log gathered by worker threads into a ring of
// buffers, block k in buffer k % size, and written in order by the calling
// thread, which alone goes through the file layer. A worker fills a buffer
// once the block before in it is written.
struct GatherRing {
  const LogRecords& source;
  const SortJob& job;
  BlockPool& buffers;
  std::size_t blocks;
  std::vector<long> holds;  // the block each buffer holds, gathered; -1: none
  std::mutex lock;
  std::condition_variable changed;
  std::size_t next = 0;     // the next block to gather
  std::size_t written = 0;  // blocks written
  bool stop = false;
  std::string error;  // a worker's
  GatherRing(const LogRecords& from, const SortJob& sorted, BlockPool& pool)
      : source(from),
        job(sorted),
        buffers(pool),
        blocks(BlockCount(sorted)),
        holds(pool.size(), -1) {}
  void Worker();
  bool WriteAll(DirectFile& out, std::string& why);
  void Stop() {
    std::lock_guard<std::mutex> held(lock);
    stop = true;
    changed.notify_all();
  }
};

void GatherRing::Worker() {
  std::unique_lock<std::mutex> held(lock);
  for (;;) {
    const std::size_t k = next++;
    changed.wait(held, [&] { return stop || k < written + buffers.size(); });
    if (stop || k >= blocks) return;
    held.unlock();
    std::string why;
    bool ok = GatherBlock(source, job, k, buffers[k % buffers.size()]->bytes, why) > 0;
    held.lock();
    if (!ok) stop = true, error = why;
    holds[k % buffers.size()] = long(k);
    changed.notify_all();
  }
}

bool GatherRing::WriteAll(DirectFile& out, std::string& why) {
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::size_t slot = k % buffers.size();
    {
      std::unique_lock<std::mutex> held(lock);
      changed.wait(held, [&] { return stop || holds[slot] == long(k); });
      if (stop) return why = error, false;
    }
    const std::size_t first = k * BLOCK_RECORDS;
    const std::size_t count = std::min(job.count - first, BLOCK_RECORDS);
    tui::FileStatus s = out.Write(buffers[slot]->bytes, count * TRIP_RECORD_SIZE,
                                  std::int64_t(first) * TRIP_RECORD_SIZE);
    if (!s) return why = s.Why(), false;
    std::lock_guard<std::mutex> held(lock);
    holds[slot] = -1;
    written = k + 1;
    changed.notify_all();
  }
  return true;
}

// Gathers on worker threads; false when none could start (`started` false)
// or on a failure.
bool GatherAndWrite(const LogRecords& source, const SortJob& job, DirectFile& out, BlockPool& pool,
                    bool& started, std::string& error) {
  GatherRing ring(source, job, pool);
  std::vector<std::thread> threads;
  try {
    const unsigned workers = std::min<unsigned>(Workers(), unsigned(pool.size()) - 1);
    for (unsigned i = 0; i < workers; ++i)
      threads.push_back(StartWorker([&ring] { ring.Worker(); }));
  } catch (const std::system_error&) {
  }
  started = !threads.empty();
  bool ok = started && ring.WriteAll(out, error);
  ring.Stop();
  for (std::thread& t : threads) t.join();
  return ok;
}

}  // namespace

bool WriteSortedLog(int log, const SortJob& job, std::size_t tail, int fd, BlockPool& pool,
                    std::string& error) {
  LogRecords source(log, job.records);
  DirectFile out(fd);
  bool started = false;
  if (source.map && job.count > BLOCK_RECORDS &&
      !GatherAndWrite(source, job, out, pool, started, error) && started)
    return false;
  // Without a mapping or a thread: the same, a block at a time here.
  std::uint8_t* block = pool[0]->bytes;
  for (std::size_t k = 0; !started && k < BlockCount(job); ++k) {
    std::size_t size = GatherBlock(source, job, k, block, error);
    if (size == 0) return false;
    tui::FileStatus s = out.Write(block, size, std::int64_t(k * BLOCK_BYTES));
    if (!s) return error = s.Why(), false;
  }
  out.EndDirect();
  if (tail == 0) return true;
  if (!ReadLogAt(log, block, tail, std::int64_t(job.records) * TRIP_RECORD_SIZE, error))
    return false;
  tui::FileStatus s = out.Write(block, tail, std::int64_t(job.count) * TRIP_RECORD_SIZE);
  if (!s) error = s.Why();
  return bool(s);
}

}  // namespace app::logsort
