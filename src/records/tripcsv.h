// Trips as CSV text (RFC 4180, UTF-8), for spreadsheets: the export rows and
// the import's reading and checking, with no screen.
//
// A file has a header row of the record's field names (TripDate ... Comments)
// and one row a trip. Weights are their pounds and ounces columns; numbers are
// written as the trip form shows them (pH with one decimal, the barometer and
// the largest fish's size with two), unless that would change the stored
// value, when the shortest text that gives the same value back is written.
// The comments keep the line breaks the comments box shows (lines of 74), and
// an import turns each line break back into the blank it stood for, so an
// export read back gives every record its bytes again.
//
// Text in a record is code page 437; a character it cannot hold, or a
// control character (other than the comments' line breaks), refuses the row
// on import, with its line number, rather than being dropped.
//
// A text cell that a spreadsheet would take for a formula (one starting with
// =, +, -, @, a tab or CR, after any ' already there) is written with a ' in
// front, and the import takes one such ' off again: the round trip stays
// exact and no cell of an export runs as a formula.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/triprecord.h"

namespace records {

// Width of a line of the comments box: where the export breaks the comments.
constexpr int COMMENT_LINE_WIDTH = 74;

// The header row, ended by CR LF.
std::string TripCsvHeader();
// One trip's row, ended by CR LF.
std::string TripCsvRow(const app::TripRecord& rec);
// The same row appended to `row`, for a writer that reuses one buffer; also
// straight from a record's bytes where they lie (TRIP_RECORD_SIZE of them).
void AppendTripCsvRow(std::string& row, const app::TripRecord& rec);
void AppendTripCsvRow(std::string& row, const std::uint8_t* record);
// The most bytes a row takes: every text at three UTF-8 bytes a byte with
// its quotes and ', every number at 64, the commas and the line end.
constexpr std::size_t TRIP_CSV_ROW_MOST = [] {
  std::size_t most = 2;
  for (const app::TripFieldInfo& f : app::TRIP_FIELDS)
    most += 1 + (f.Type == app::FieldType::Text ? 3 * std::size_t(f.Width) + 3 : 64);
  return most;
}();
// The row written at `out`, which has room for TRIP_CSV_ROW_MOST bytes; its end.
char* PutTripCsvRow(char* out, const std::uint8_t* record);

// Whether a cell is ' before a text that starts like a formula: what the
// export makes of such a text, and the import takes off.
bool FormulaPrefixed(std::string_view cell);

// The comments as the comments box shows their lines: the stored text without
// its trailing blanks, a line break in place of the blank at which each line
// of `width` ends (a word longer than a line is not broken).
std::string CommentLines(std::string_view comments, int width = COMMENT_LINE_WIDTH);

// ---- reading CSV ----

struct CsvRow {
  long Line = 0;  // the line of the file the row starts on, from 1
  std::vector<std::string> Cells;
};

// Reads RFC 4180 text: cells split by commas, rows by CR LF, LF or CR, a
// quoted cell may hold commas, line breaks and doubled quotes. Lines that are
// empty are skipped. False when the quoting is broken; `error` then says so
// and `errorLine` is the line where reading stopped (rows before it are in
// `rows`).
bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error, long& errorLine);

// ---- importing ----

struct ImportRefusal {
  long Line = 0;
  std::string Reason;  // code page 437, as the screen shows it
};

struct TripImport {
  std::vector<app::TripRecord> Trips;  // DecodeTripsCsv: the good rows, ready to write
  std::vector<long> TripLines;         // the line each of them came from
  long TripCount = 0;                  // good rows, also when a decoder's sink took them
  std::vector<ImportRefusal> Refused;
  // Notes on the header: unknown or repeated columns, which are ignored
  // (code page 437).
  std::vector<std::string> Notes;
  // Why nothing at all could be read (not CSV, UTF-16, no header of trip
  // columns); empty when the rows were read.
  std::string Error;
};

// Reads a whole CSV file (a UTF-8 byte order mark at its start is skipped).
// The header decides the columns, in any order and case; columns left out
// take the value a new trip starts with (zero, blank comments). Each row is
// checked as the trip form checks a trip (the date, then the ranges, weights
// normalised first) and refused with its reason when a check fails, a number
// does not read, a text is too long for its field or holds a character code
// page 437 cannot hold. Rows whose cells are all empty are skipped.
TripImport DecodeTripsCsv(std::string_view text);

// The same over a file read a block at a time: each good row goes to `sink`
// as it ends (with its line) and is not kept; the refusals, notes and count
// are. Feed the bytes in order, then Finish. A sink that returns false stops
// the reading (its own failure, which the caller keeps).
class TripCsvDecoder {
 public:
  using Sink = std::function<bool(const app::TripRecord& trip, long line)>;
  // The rows after the header are gathered into windows of `parallelBytes`
  // and read on several threads (the sink is called from another thread
  // than Feed's, one call at a time, in the file's order); 0 reads them all
  // in order on the caller's thread. Either way gives the same rows, lines
  // and reasons.
  static constexpr std::size_t PARALLEL_BYTES = 2u << 20;
  explicit TripCsvDecoder(Sink sink, std::size_t parallelBytes = PARALLEL_BYTES);
  ~TripCsvDecoder();
  TripCsvDecoder(const TripCsvDecoder&) = delete;
  TripCsvDecoder& operator=(const TripCsvDecoder&) = delete;
  // False once reading has stopped: a file that is no CSV of trips, broken
  // quotes (the rest is refused), or the sink said no.
  bool Feed(std::string_view bytes);
  TripImport Finish();
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace records
