// The CSV of a log written as a stream: a few threads each take the next
// piece of trips, read it from the log (by offset, so they share no file
// position) and make its rows, and the pieces go out in the log's order. A
// million trips cost little more than writing the CSV, in a few megabytes.
//
// Only the calling thread writes the file and shows the progress.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/triprecord.h"
#include "app/workers.h"
#include "records/csvcommands.h"
#include "records/tripcsv.h"
#include "tui/tui_file.h"

namespace records {
namespace {

constexpr std::size_t RECORD = app::TRIP_RECORD_SIZE;
// Trips of a piece: some 260 KB of CSV, a quarter of a millisecond of work.
constexpr std::size_t PIECE_TRIPS = 1024;
// Trips read at a time while making a piece: 48 KB, which stay in the cache
// while their rows are made.
constexpr std::size_t READ_TRIPS = 64;
constexpr unsigned MOST_MAKERS = 8;

// Where the trips come from: the whole log (as long as it was when opened),
// or only the trips at `places`.
struct TripSource {
  int fd = -1;
  std::size_t inFile = 0;  // whole records when opened
  const std::vector<std::uint32_t>* places = nullptr;
  std::size_t Total() const { return places ? places->size() : inFile; }
};

// The source's trips `first` to `first + count` into `out`: runs of places
// side by side in one read each. False when the log cannot be read or is
// shorter now.
bool ReadTrips(const TripSource& src, std::size_t first, std::size_t count, std::uint8_t* out) {
  if (!src.places)
    return bool(tui::ReadExactly(src.fd, std::int64_t(first * RECORD), out, count * RECORD));
  const std::uint32_t* at = src.places->data() + first;
  for (std::size_t i = 0; i < count;) {
    std::size_t run = 1;
    while (i + run < count && at[i + run] == at[i] + run) ++run;
    if (std::size_t(at[i]) + run > src.inFile) return false;  // cut short since the Find
    if (!tui::ReadExactly(src.fd, std::int64_t(at[i]) * std::int64_t(RECORD), out + i * RECORD,
                          run * RECORD))
      return false;
    i += run;
  }
  return true;
}

struct Piece {
  std::unique_ptr<char[]> csv;  // the rows: `used` of `room` bytes
  std::size_t room = 0;
  std::size_t used = 0;
  std::size_t trips = 0;
  bool made = false;
  bool readFailed = false;
  std::exception_ptr failure;  // out of memory while making it
};

// Room for the longest row after the piece's rows: at first for a piece of
// the usual rows at once, then half as much again each time (uninitialised:
// rows are written into it before it is read).
void MakeRoomForARow(Piece& piece) {
  constexpr std::size_t USUAL_ROW = 320;
  if (piece.room - piece.used >= TRIP_CSV_ROW_MOST) return;
  const std::size_t room = std::max(
      {piece.room + piece.room / 2, PIECE_TRIPS * USUAL_ROW, piece.used + TRIP_CSV_ROW_MOST});
  auto grown = std::make_unique_for_overwrite<char[]>(room);
  if (piece.used > 0) std::memcpy(grown.get(), piece.csv.get(), piece.used);
  piece.csv = std::move(grown);
  piece.room = room;
}

void MakePiece(const TripSource& src, std::size_t index, Piece& piece,
               std::vector<std::uint8_t>& buffer) {
  piece.failure = nullptr;
  piece.readFailed = false;
  try {
    piece.used = 0;
    const std::size_t first = index * PIECE_TRIPS;
    piece.trips = std::min(PIECE_TRIPS, src.Total() - first);
    buffer.resize(READ_TRIPS * RECORD);
    for (std::size_t done = 0; done < piece.trips; done += READ_TRIPS) {
      const std::size_t count = std::min(READ_TRIPS, piece.trips - done);
      if (!ReadTrips(src, first + done, count, buffer.data())) {
        piece.readFailed = true;
        return;
      }
      for (std::size_t i = 0; i < count; ++i) {
        MakeRoomForARow(piece);
        char* at = piece.csv.get() + piece.used;
        piece.used += std::size_t(PutTripCsvRow(at, buffer.data() + i * RECORD) - at);
      }
    }
  } catch (...) {
    piece.failure = std::current_exception();
  }
}

unsigned MakersWanted() {
  cpu_set_t cpus;
  unsigned n = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? unsigned(CPU_COUNT(&cpus))
                                                             : std::thread::hardware_concurrency();
  return std::min(n > 1 ? n - 1 : 0u, MOST_MAKERS);  // one for the writing
}

// The pieces in flight, made by threads that take the next piece while the
// ring has room for it, and handed out in order. Waking a thread costs the
// waker dearly on a busy machine, so the writer rarely does it: a sleeping
// thread is woken once half the ring is free, and each thread that wakes
// wakes the next while room is left. Before the writer waits for pieces it
// wakes every sleeping thread that has one to make, so no wait is endless.
// Pieces of unusually long rows are fewer at a time in flight, and their
// buffers go once written, so the memory stays a few megabytes.
// With no threads (none could be started) Next makes each piece itself.
class PieceRing {
 public:
  PieceRing(const TripSource& src, unsigned threads)
      : src_(src), pieces_((src.Total() + PIECE_TRIPS - 1) / PIECE_TRIPS) {
    if (pieces_ < 2) threads = 0;
    ring_.resize(
        std::max<std::size_t>(1, std::min<std::size_t>(pieces_, RING_PER_THREAD * threads)));
    depth_ = ring_.size();
    try {
      threads_.reserve(threads);
      // Started as workers that leave the signals ending the program to this
      // thread, the one writing the new file.
      for (unsigned i = 0; i < threads; ++i)
        threads_.push_back(app::StartWorker([this] { Work(); }));
    } catch (...) {
      // Fewer threads, or none (no memory or no threads to spare): the rows
      // are the same.
    }
  }
  // Each thread finishes the piece in hand and leaves the rest.
  ~PieceRing() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  PieceRing(const PieceRing&) = delete;
  PieceRing& operator=(const PieceRing&) = delete;

  std::size_t Pieces() const { return pieces_; }

  // The next piece in the log's order, once made. When it has to wait, it
  // waits for half a ring of pieces, so that it does not sleep and wake
  // again for every piece.
  Piece& Next() {
    Piece& piece = ring_[given_ % ring_.size()];
    if (threads_.empty()) {
      MakePiece(src_, given_, piece, buffer_);
      return piece;
    }
    std::unique_lock<std::mutex> hold(mutex_);
    if (ready_ > given_) return piece;
    wanted_ = std::min(pieces_, given_ + std::max<std::size_t>(1, depth_ / 2));
    if (idle_ > 0 && Claimable()) room_.notify_all();
    made_.wait(hold, [&] { return ReadyAsWanted(); });
    wanted_ = NONE;
    return piece;
  }

  // The piece from Next is written: its place in the ring is free.
  void Done() {
    Piece& piece = ring_[given_ % ring_.size()];
    ++given_;
    if (piece.room > BYTES_IN_FLIGHT / ring_.size()) {
      piece.csv.reset();
      piece.room = 0;
    }
    if (threads_.empty()) return;
    bool wake = false;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      piece.made = false;
      written_ = given_;
      wake = idle_ > 0 && !waking_ && claimed_ - written_ <= depth_ / 2;
      waking_ = waking_ || wake;
    }
    if (wake) room_.notify_one();
  }

 private:
  static constexpr std::size_t NONE = std::size_t(-1);
  // Room for the others to go on while one thread is held up (a busy machine
  // takes it off its processor now and then): some 8 MB of CSV with 8.
  static constexpr std::size_t RING_PER_THREAD = 4;

  // Rows of texts that all take three bytes in UTF-8 make pieces of a few
  // megabytes: then fewer are in flight, so the memory stays bounded.
  static constexpr std::size_t BYTES_IN_FLIGHT = 16 << 20;

  bool Claimable() const { return claimed_ < pieces_ && claimed_ < written_ + depth_; }
  // What Next waits for, or as much of it as may be in flight now.
  bool ReadyAsWanted() const { return ready_ >= std::min(wanted_, written_ + depth_); }

  void Work() {
    std::vector<std::uint8_t> buffer;
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      while (!stop_ && !Claimable()) {
        ++idle_;
        room_.wait(hold);
        --idle_;
        waking_ = false;
      }
      if (stop_) return;
      const std::size_t index = claimed_++;
      const bool more = idle_ > 0 && Claimable();  // the wake goes on
      waking_ = waking_ || more;
      hold.unlock();
      if (more) room_.notify_one();
      Piece& piece = ring_[index % ring_.size()];
      MakePiece(src_, index, piece, buffer);
      hold.lock();
      piece.made = true;
      if (piece.used > largest_) {
        largest_ = piece.used;
        depth_ = std::clamp<std::size_t>(BYTES_IN_FLIGHT / largest_, 2, ring_.size());
      }
      while (ready_ < claimed_ && ring_[ready_ % ring_.size()].made) ++ready_;
      if (wanted_ != NONE && ReadyAsWanted()) made_.notify_one();
    }
  }

  const TripSource& src_;
  const std::size_t pieces_;
  std::vector<Piece> ring_;
  std::vector<std::uint8_t> buffer_;  // Next's own, without threads
  std::size_t given_ = 0;             // pieces handed out by Next (the writer's side)

  std::mutex mutex_;
  std::condition_variable room_, made_;
  // Pieces taken by the threads, written, and made without a gap from the
  // first; the made ones Next waits for.
  std::size_t claimed_ = 0, written_ = 0, ready_ = 0, wanted_ = NONE;
  std::size_t depth_ = 0;    // pieces that may be in flight
  std::size_t largest_ = 0;  // bytes of the largest piece so far
  std::size_t idle_ = 0;     // threads asleep for want of room
  bool waking_ = false;      // one of them is being woken
  bool stop_ = false;
  std::vector<std::thread> threads_;  // last: they go before the ring
};

// The system is asked to start writing each 8 MB of the new file to the disk
// as soon as they are written, so that they are on their way while the rest
// is made and the sync of the replace has little left to wait for. Only a
// hint: that sync still makes them sure.
class EarlyWriteback {
 public:
  explicit EarlyWriteback(int fd) : fd_(fd), from_(lseek(fd, 0, SEEK_CUR)), to_(from_) {}
  void Wrote(std::size_t bytes) {
    to_ += off_t(bytes);
    if (from_ < 0 || to_ - from_ < STRETCH) return;
    sync_file_range(fd_, from_, to_ - from_, SYNC_FILE_RANGE_WRITE);
    from_ = to_;
  }

 private:
  static constexpr off_t STRETCH = 8 << 20;
  int fd_;
  off_t from_, to_;
};

// Writes every piece in order; the first failure stops it (`logRead` false
// for the log's).
tui::FileStatus StreamPieces(const TripSource& src, int fd, long& trips, bool& logRead,
                             const std::function<void(long long done, long long total)>& progress) {
  const long long totalBytes = (long long)(src.Total() * RECORD);
  EarlyWriteback writeback(fd);
  PieceRing ring(src, MakersWanted());
  for (std::size_t i = 0; i < ring.Pieces(); ++i) {
    Piece& piece = ring.Next();
    if (piece.failure) std::rethrow_exception(piece.failure);
    if (piece.readFailed) {
      logRead = false;
      return tui::FileFailed(EIO);
    }
    if (tui::FileStatus s = tui::WriteNext(fd, piece.csv.get(), piece.used); !s) return s;
    writeback.Wrote(piece.used);
    trips += long(piece.trips);
    ring.Done();
    if (progress) progress((long long)trips * (long long)RECORD, totalBytes);
  }
  return tui::FileOk();
}

}  // namespace

tui::FileStatus WriteTripLogCsv(
    const std::string& logPath, int fd, long& trips, const std::vector<std::uint32_t>* places,
    bool& logRead, const std::function<void(long long done, long long total)>& progress) {
  trips = 0;
  logRead = true;
  TripSource src;
  src.places = places;
  std::int64_t size = 0;
  if (!tui::OpenFile(logPath, O_RDONLY, src.fd) || !tui::FileSize(src.fd, size)) {
    tui::CloseFile(src.fd);
    logRead = false;
    return tui::FileFailed(EIO);
  }
  src.inFile = std::size_t(size) / RECORD;
  if (!places) posix_fadvise(src.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  const std::string header = TripCsvHeader();
  tui::FileStatus s = tui::WriteNext(fd, header.data(), header.size());
  try {
    if (s) s = StreamPieces(src, fd, trips, logRead, progress);
  } catch (...) {
    tui::CloseFile(src.fd);
    throw;
  }
  tui::CloseFile(src.fd);
  return s;
}

}  // namespace records
