// Sorting fixed-size records in memory, and rewriting a trip log in the order
// of one of its 25 sort keys.
#pragma once

#include <cstdint>
#include <string>

#include "tui/tui_file.h"

namespace app {

struct AppState;

// Kinds of key that SortRecords knows. Kind 0 compares the bytes first to
// last (code-page-437 text); KIND_INT16, KIND_SINGLE and KIND_DOUBLE compare
// a little-endian number of that type with its sign; any other kind compares
// the key as an unsigned little-endian number (bytes last to first). The
// table file only says 0 or 1; SortTripFile looks up which trip field a
// numeric key covers and passes the signed kind, so that an air temperature
// of -5 sorts before 3.
constexpr int KIND_TEXT = 0;
constexpr int KIND_UNSIGNED = 1;
constexpr int KIND_INT16 = 2;
constexpr int KIND_SINGLE = 3;
constexpr int KIND_DOUBLE = 4;

// Sorts n records of recordSize bytes in place, ascending on keyLength bytes
// at keyOffset; records with equal keys keep their order (the record's place
// is the last key). A quicksort over an explicit stack of 128 ranges (the
// larger half is put off, so the depth stays below log2(n) + 1); ranges of 10
// or fewer finish with an exchange sort. It sorts small entries (the key's
// first bytes and the record's place, 16 bytes a record) and then moves each
// record once.
void SortRecords(std::uint8_t* records, int n, int recordSize, int keyOffset, int keyLength,
                 int kind);

// The kind SortRecords gets for a trip-record key of the table: a numeric key
// that covers exactly one signed integer, single or double field of the trip
// record is compared as that number; every other key keeps its table kind.
int TripKeyKind(int keyOffset, int keyLength, int tableKind);

// Order 2 of the sort panel (AppState::SortChoice); anything else is ascending.
constexpr int SORT_ORDER_DESCENDING = 2;

// What became of a rewrite.
// Busy: another copy of Creelbox holds the log's lock; nothing was changed.
enum class SortOutcome { Sorted, Cancelled, Busy, Failed };

// Rewrites the trip log at `path` sorted on `key` (offset, length, kind of the
// table), descending when `order` is 2; trips with equal keys keep their order
// either way. With `removeRecord` n > 0 record n leaves the log: the last
// record takes its place and the log is one record shorter (the delete of the
// edit form; removing the only record leaves an empty log); -1 removes the
// last record. The log is never held in memory: the sort keeps 16 bytes a
// trip (and a text key's bytes beyond its first 12) and copies the trips in
// their new order from a read-only mapping of the log. The new log is
// written beside the old one, flushed and renamed over it, under an
// exclusive lock on the log: on any failure (also "not enough memory") the
// old log is untouched and `error` says why. A partial record at the end of
// the log (left there by another program) is kept after the records. A
// caller that already holds the log's lock passes it as `held`; the lock
// moves over to the new file with the rename, so the caller keeps holding
// the log.
SortOutcome RewriteTripLog(const std::string& path, int keyOffset, int keyLength, int kind,
                           int order, long removeRecord, std::string& error,
                           tui::FileLock* held = nullptr);

// The sort command: the sort panel (screen 52, form 6) asks for the key and
// the order and the current log is sorted. The "Sorting File - Please Wait"
// window shows while it works; a failure is reported in a message box that
// says nothing was changed, a sort by "N trips sorted by KEY". Returns the
// outcome.
SortOutcome SortTripFile(AppState& state);

// The delete of the edit form: record `record` leaves the current log as
// RewriteTripLog removes it, and the rest are sorted on key 1 in the order
// last chosen on the panel, with the same window and failure report as the
// sort. A caller that holds the log's lock passes it as `held`.
SortOutcome DeleteTrip(AppState& state, long record, tui::FileLock* held = nullptr);

}  // namespace app
