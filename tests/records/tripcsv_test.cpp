// Trips as CSV: the round trip of a log through a CSV file, the reader's
// quoting and line numbers, the rows an import refuses and why, and the one
// write that adds the good rows.
#include "records/tripcsv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/tempdir.h"
#include "records/comments.h"
#include "records/csvcommands.h"
#include "support/triplog.h"
#include "tui/tui_file.h"

namespace {
using app::TripField;
using app::TripRecord;
using records::DecodeTripsCsv;
using records::TripImport;
using testing_support::MakeTrip;

// Comments in stored form, long enough for six lines of the comments box.
std::string LongComments() {
  // The bytes above 0x7F are code page 437, the log's own encoding: \x82 is é, \xA4 is ñ, \xA1 is
  // í and \xF8 the degree sign. Each is followed by a character that is no hex digit, since a hex
  // escape in C++ swallows as many hex digits as follow it.
  std::string text =
      "Started at the \"north\" point, moved to the weed line by 9, then the dam, \"where\" "
      "they held tight. Wind from the SW, 10-15 mph; clouds thickened at noon. Lost a big "
      "one at the boat, caf\x82 au lait colour. Se\xA4or Ram\xA1rez netted three, all "
      "released. Water 68\xF8 at the ramp, 71\xF8 on the flats; pH steady. Next time: try "
      "the jig, slower.";
  // The text comes back without trailing blanks, which CommentLinesAreTheLinesTheCommentsBoxShows
  // relies on when it adds three of its own.
  return text;
}

// Every field set, as the trip form writes them (texts blank padded).
std::vector<TripRecord> Fixture() {
  // Tests use these two trips by position: trips[0] for ordinary values with quotes, commas and
  // accents, trips[1] for the edge values. A change to either also changes the row texts that
  // RowsAreQuotedWhereNeededWithTheFormsNumbers expects.
  std::vector<TripRecord> trips;
  trips.push_back(MakeTrip({{TripField::TripDate, std::string("06-21-1990")},
                            {TripField::Location, std::string("Lake Caf\x82, \"North\" arm")},
                            {TripField::TournamentName, std::string("Spring Open, Day 1")},
                            {TripField::FishingPartners, std::string("Jos\x82 & Ren\x82\xFF")},
                            {TripField::WaterTemp, 68.0},
                            {TripField::WaterPh, 7.2},
                            {TripField::WaterConditions, std::string("Stained, rising")},
                            {TripField::AirTemp, 81.0},
                            {TripField::Barometer, 29.92},
                            {TripField::WeatherConditions, std::string("Cloudy \"muggy\"")},
                            {TripField::BestLure, std::string("Spinner")},
                            {TripField::BestColor, std::string("Chartreuse")},
                            {TripField::Depth, 12.0},
                            {TripField::Species, std::string("Largemouth Bass")},
                            {TripField::FishCaught, 14.0},
                            {TripField::NumberReleased, 12.0},
                            {TripField::LargestWeightLbs, 5.0},
                            {TripField::LargestWeightOz, 9.0},
                            {TripField::LargestSize, 21.25},
                            {TripField::CatchWeightLbs, 18.0},
                            {TripField::CatchWeightOz, 4.0},
                            {TripField::PlacePoints, 50.0},
                            {TripField::BonusWeightLbs, 1.0},
                            {TripField::BonusWeightOz, 8.0},
                            {TripField::BonusPoints, 10.0},
                            {TripField::PenaltyWeightLbs, -1.0},
                            {TripField::PenaltyWeightOz, -2.0},
                            {TripField::PenaltyPoints, 5.0},
                            {TripField::Comments, LongComments()}}));
  // The awkward trip. It has a text that is a lone quote and one that is a lone comma, leading
  // blanks, the bytes 0x18 and 0x19 that code page 437 draws as arrows, and 32767 and -32768, the
  // ends of the range the import takes for whole numbers. 30.0 / 7.0 has no short decimal form, so
  // it comes back equal only if the CSV carries enough digits.
  trips.push_back(MakeTrip({{TripField::TripDate, std::string("12-01-2025")},
                            {TripField::Location, std::string("  Leading blanks")},
                            {TripField::TournamentName, std::string("\"")},
                            {TripField::FishingPartners, std::string(",")},
                            {TripField::WaterTemp, 0.0},
                            {TripField::WaterPh, 7.25},  // more decimals than the form shows
                            {TripField::WaterConditions, std::string("Clear")},
                            {TripField::AirTemp, 115.0},
                            {TripField::Barometer, 31.5},
                            {TripField::WeatherConditions, std::string("Snow \x18\x19")},
                            {TripField::BestLure, std::string("Jig")},
                            {TripField::BestColor, std::string("Black/Blue")},
                            {TripField::Depth, 500.0},
                            {TripField::Species, std::string("Walleye")},
                            {TripField::FishCaught, 999.0},
                            {TripField::NumberReleased, 999.0},
                            {TripField::LargestWeightLbs, 12.0},
                            {TripField::LargestWeightOz, 15.0},
                            {TripField::LargestSize, 30.0 / 7.0},
                            {TripField::CatchWeightLbs, 32767.0},
                            {TripField::CatchWeightOz, 15.0},
                            {TripField::PlacePoints, -32768.0},
                            {TripField::BonusWeightLbs, 0.0},
                            {TripField::BonusWeightOz, 1.0},
                            {TripField::BonusPoints, -3.0},
                            {TripField::PenaltyWeightLbs, 2.0},
                            {TripField::PenaltyWeightOz, 0.0},
                            {TripField::PenaltyPoints, 0.0},
                            {TripField::Comments, std::string("Short, \"quoted\" note.")}}));
  return trips;
}

// Builds a whole file in memory. The header and each row bring their own CR LF, so plain joining
// is enough and nothing is added between them.
std::string Csv(const std::vector<TripRecord>& trips) {
  std::string csv = records::TripCsvHeader();
  for (const auto& t : trips) csv += records::TripCsvRow(t);
  return csv;
}

// Compares whole records, so a field that came back with other padding or with a rounded number
// fails here even if it would look the same on the form.
TEST(TripCsv, ExportThenImportGivesEveryRecordItsBytes) {
  auto trips = Fixture();
  TripImport back = DecodeTripsCsv(Csv(trips));
  EXPECT_EQ(back.Error, "");
  // The streamed part is evaluated only when the check fails, that is when Refused holds
  // something, so front() is not reached on an empty list.
  EXPECT_TRUE(back.Refused.empty()) << back.Refused.front().Reason;
  EXPECT_TRUE(back.Notes.empty());
  // This must stop the test on a difference, because the loop below indexes both lists by the
  // length of trips.
  ASSERT_EQ(back.Trips.size(), trips.size());
  for (std::size_t i = 0; i < trips.size(); ++i)
    EXPECT_TRUE(back.Trips[i] == trips[i]) << "trip " << i + 1;
}

// The same round trip with files at both ends: TripLogCsv reads the log, DecodeTripsCsv turns the
// text into trips, and AppendTrips writes them to a log that does not exist yet. Comparing the two
// files byte for byte also covers the order of the trips and anything written around them.
TEST(TripCsv, RoundTripThroughFilesIntoAnEmptyLog) {
  // The file names in these tests are relative and land in this directory, so the object has to
  // live until the last file is checked.
  testing_support::TempDir dir;
  auto trips = Fixture();
  testing_support::WriteLog("FROM.DBF", trips);
  std::string csv;
  long count = 0;
  ASSERT_TRUE(records::TripLogCsv("FROM.DBF", csv, count));
  EXPECT_EQ(count, 2);
  TripImport plan = DecodeTripsCsv(csv);
  ASSERT_EQ(plan.Trips.size(), 2u);
  std::string error, kept;
  ASSERT_EQ(records::AppendTrips("INTO.DBF", plan.Trips, error, kept),
            records::AppendTripsResult::Ok)
      << error;
  EXPECT_EQ(testing_support::ReadBytes("INTO.DBF"), testing_support::ReadBytes("FROM.DBF"));
}

TEST(TripCsv, AnImportIntoAnEmptyLogMakesTheStagedTripsTheLog) {
  // The staged file itself becomes the log (its trips are not copied): the
  // log's permissions stay, a link to the log stays a link, nothing is left
  // beside it.
  testing_support::TempDir dir;
  auto trips = Fixture();
  testing_support::WriteLog("FROM.DBF", trips);
  std::string csv;
  long count = 0;
  ASSERT_TRUE(records::TripLogCsv("FROM.DBF", csv, count));
  { std::ofstream("TRIPS.CSV", std::ios::binary) << csv; }
  std::filesystem::create_directory("real");
  struct Case {
    // The name handed to the import, which in the second case is a symbolic link.
    const char* log;
    const char* file;  // what holds the log's bytes
  } cases[] = {{"EMPTY.DBF", "EMPTY.DBF"}, {"LINK.DBF", "real/LAKE.DBF"}};
  // Both cases import the same TRIPS.CSV, so FROM.DBF is the expected content each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    { std::ofstream(c.file, std::ios::binary); }
    // The mode is set on the log before the scan, so finding 0640 afterwards shows that the staged
    // file took over the log's permissions when it took its place.
    std::filesystem::permissions(c.file, std::filesystem::perms(0640));
    // Only the case whose two names differ gets a link. Its target is relative and resolves from
    // the directory the link lies in, so real/LAKE.DBF is found beside LINK.DBF.
    if (std::string(c.log) != c.file) std::filesystem::create_symlink(c.file, c.log);
    // The scan reads the CSV and stages its good trips for this log; the log itself changes only
    // in AppendScannedTrips. The same scan object must be passed on, since it carries the staged
    // file.
    records::ImportScan scan = records::ScanCsvForImport("TRIPS.CSV", c.log, nullptr);
    ASSERT_EQ(scan.Plan.TripCount, 2);
    std::string error, kept;
    ASSERT_EQ(records::AppendScannedTrips(c.log, scan, error, kept), records::AppendTripsResult::Ok)
        << error;
    EXPECT_EQ(testing_support::ReadBytes(c.file), testing_support::ReadBytes("FROM.DBF"));
    struct stat staged {
    }, log{};
    // The descriptor is still open after the append, so fstat can tell which file the trips were
    // staged in, whatever name that file has by now.
    ASSERT_EQ(fstat(scan.Scratch, &staged), 0);
    ASSERT_EQ(stat(c.file, &log), 0);
    // A copy would have produced a second file with an inode of its own. Equal inode numbers show
    // that the staged file was put in the log's place.
    EXPECT_EQ(log.st_ino, staged.st_ino) << "the staged file is the log";
    EXPECT_EQ(std::filesystem::status(c.file).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::is_symlink(c.log), std::string(c.log) != c.file);
  }
  // Both folders are listed in full, so a scratch file left in either one shows up as an extra
  // name.
  std::vector<std::string> names;
  for (const char* folder : {".", "real"})
    for (auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
  // The order of a directory listing is unspecified, hence the sort. Capitals sort before small
  // letters, which puts the folder "real" last.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EMPTY.DBF", "FROM.DBF", "LAKE.DBF", "LINK.DBF",
                                             "TRIPS.CSV", "real"}));
}

TEST(TripCsv, RowsAreQuotedWhereNeededWithTheFormsNumbers) {
  auto trips = Fixture();
  std::string header = records::TripCsvHeader();
  // The column order is part of the format: these 40 characters run from TripDate into the fourth
  // column's name.
  EXPECT_EQ(header.substr(0, 40), "TripDate,Location,TournamentName,Fishing");
  EXPECT_EQ(header.substr(header.size() - 24), "PenaltyPoints,Comments\r\n");
  std::string row = records::TripCsvRow(trips[0]);
  // Code page 437 becomes UTF-8 on the way out: \x82 turns into C3 A9 and \xFF into C2 A0. Cells
  // with a comma or a quote are quoted and their inner quotes doubled, while the partners cell has
  // neither and stays bare.
  const std::string start =
      "06-21-1990,\"Lake Caf\xC3\xA9, \"\"North\"\" arm\",\"Spring Open, Day 1\","
      "Jos\xC3\xA9 & Ren\xC3\xA9\xC2\xA0,";  // 255 is the no-break space
  EXPECT_EQ(row.substr(0, start.size()), start);
  // Whole values go out without a decimal point: 68.0 is written 68, while 7.2 and 29.92 keep the
  // digits they have.
  EXPECT_NE(row.find(",68,7.2,\"Stained, rising\",81,29.92,"), std::string::npos) << row;
  EXPECT_NE(row.find(",5,9,21.25,18,4,50,1,8,10,-1,-2,5,\""), std::string::npos) << row;
  // find gives the first line feed. If that were the row's last character, the comments would have
  // gone out as one line.
  EXPECT_NE(row.find("\n"), row.size() - 1) << "the comments keep their line breaks";
  EXPECT_EQ(row.substr(row.size() - 3), "\"\r\n");
  // A field of blanks and one never typed into stay apart.
  TripRecord blanks = trips[1];
  blanks.SetText(TripField::Species, "");
  // Zero bytes over BestColor give the state of a field nobody has typed into, while the SetText
  // above leaves Species as blanks.
  std::fill_n(blanks.data() + app::FieldInfo(TripField::BestColor).Offset, 18, 0);
  std::string blankRow = records::TripCsvRow(blanks);
  // The zeroed field is written as an empty cell and the blank one as a quoted single blank.
  // Without that difference the import could not give both fields back their own bytes, which the
  // record comparison below demands.
  EXPECT_NE(blankRow.find(",Jig,,500,\" \",999,"), std::string::npos) << blankRow;
  TripImport back = DecodeTripsCsv(records::TripCsvHeader() + blankRow);
  ASSERT_EQ(back.Trips.size(), 1u);
  EXPECT_TRUE(back.Trips[0] == blanks);
  std::string second = records::TripCsvRow(trips[1]);
  // Leading blanks get quotes, a lone quote becomes four quote characters and a lone comma is
  // quoted. The 7.25 keeps its second decimal, although the form shows fewer.
  EXPECT_NE(second.find(",\"  Leading blanks\",\"\"\"\",\",\",0,7.25,"), std::string::npos)
      << second;
}

// The expected text is not spelled out but built with WrapLine at COMMENT_LINE_WIDTH, so a change
// of the width or of the wrapping moves both sides together.
TEST(TripCsv, CommentLinesAreTheLinesTheCommentsBoxShows) {
  std::string text = LongComments();
  // The three blanks added here stand for the padding of a stored comment. They must not produce a
  // further line.
  std::string lines = records::CommentLines(text + "   ");
  std::string rest = text, shown;
  while (!rest.empty()) {
    std::string line = rest, next;
    // WrapLine cuts line down to what fits and puts the remainder in next. The loop ends once
    // nothing remains.
    records::WrapLine(line, next, records::COMMENT_LINE_WIDTH);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The break goes before each line except the first, so the result has no line break at its
    // end, as CommentLines is expected to have none.
    shown += (shown.empty() ? "" : "\n") + line;
    rest = next;
  }
  EXPECT_EQ(lines, shown);
  // A word longer than a line is not broken; blanks all come back.
  std::string longWord(80, 'x');
  // The long word gets a line to itself: the line before it ends early after "a", and "b" starts a
  // new one.
  EXPECT_EQ(records::CommentLines("a " + longWord + " b"), "a\n" + longWord + "\nb");
}

// ---- the reader ----

struct ReadCase {
  const char* name;
  std::string text;
  // The expected cells, one inner list for each row, after the quotes are taken off.
  std::vector<std::vector<std::string>> cells;
  // The line on which each row starts, counted from 1, in step with cells.
  std::vector<long> lines;
};

TEST(ReadCsv, QuotingLineEndsAndLineNumbers) {
  const std::vector<ReadCase> cases = {
      {"plain", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"no final line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"bare CR line ends", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
      {"quoted comma and quote", "\"x,\"\"y\"\"\",z\n", {{"x,\"y\"", "z"}}, {1}},
      {"quoted line breaks",
       "h\n\"one\r\ntwo\nthree\"\nnext\n",
       {{"h"}, {"one\r\ntwo\nthree"}, {"next"}},
       {1, 2, 5}},
      {"blank lines skipped", "a\n\n\nb\n", {{"a"}, {"b"}}, {1, 4}},
      {"blanks kept", " a , b \n", {{" a ", " b "}}, {1}},
      {"empty cells", ",,\n", {{"", "", ""}}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<records::CsvRow> rows;
    std::string error;
    long line = 0;
    ASSERT_TRUE(records::ReadCsv(c.text, rows, error, line)) << error;
    // The sizes must agree before the loop, which uses the index of rows in the expected cells and
    // lines.
    ASSERT_EQ(rows.size(), c.cells.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Cells, c.cells[i]);
      EXPECT_EQ(rows[i].Line, c.lines[i]);
    }
  }
}

TEST(ReadCsv, BrokenQuotesSayWhere) {
  // Each pair is a text and the line to be reported. For a quote that is never closed that is the
  // line where it opens, 3 here, and not the end of the text, which lies further down.
  const std::vector<std::pair<std::string, long>> cases = {
      {"a\nb\"c\"\n", 2},           // a quote inside an unquoted cell
      {"a\n\"b\"c\n", 2},           // text after the closing quote
      {"a\nb\n\"open\nrest\n", 3},  // never closed
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    std::vector<records::CsvRow> rows;
    std::string error;
    long line = 0;
    EXPECT_FALSE(records::ReadCsv(text, rows, error, line));
    EXPECT_EQ(line, where);
    EXPECT_FALSE(error.empty());
    // A failed reading still hands over the rows before the fault, here at least the row "a". The
    // import depends on this to keep the trips ahead of broken quotes.
    EXPECT_GE(rows.size(), 1u);
  }
}

// ---- the import's checks ----

const std::string HEADER = "TripDate,Location,WaterTemp,FishCaught,NumberReleased,Depth\r\n";

struct RefusalCase {
  // The row without its line end, which the test adds.
  const char* row;
  const char* reason;  // a part of the reason
};

TEST(TripImport, RefusedRowsWithTheirLineAndReason) {
  // Every row breaks one rule and is otherwise good, so the reason found belongs to that rule. The
  // degree byte and the F after it are separate literals because F is a hex digit and would be
  // read as part of the escape.
  const std::vector<RefusalCase> cases = {
      {"02-30-2025,Lake,1,1,0,1", "02-30-2025 is an invalid Date!"},
      {"06-21-1500,Lake,1,1,0,1", "Year is less than 1583"},
      {"13-01-1990,Lake,1,1,0,1", "13-01-1990 is an invalid Date!"},
      {"06-21-1990,Lake,100,1,0,1",
       "Water Temp Not within Limits (0-99\xF8"
       "F)"},
      {"06-21-1990,Lake,1,12,13,1", "Number Released can not exceed fish caught (0 - 12)"},
      {"06-21-1990,Lake,1,1,0,deep", "Depth \"deep\" is not a whole number"},
      {"06-21-1990,Lake,1,1,0,40000", "Depth 40000 is beyond -32768 to 32767"},
      {"06-21-1990,\xE4\xB8\xAD Lake,1,1,0,1",
       "Location holds a character a trip log cannot store (U+4E2D)"},
      {"06-21-1990,\"Two\nlines\",1,1,0,1", "Location holds a line break"},
      {"06-21-1990,\xFF,1,1,0,1", "Location is not UTF-8 text"},
      {"06-21-1990,Lake,1,1,0,1,extra", "The row has 7 cells, the header names 6"},
  };
  std::string csv = HEADER;
  for (const auto& c : cases) csv += std::string(c.row) + "\r\n";
  csv += "06-21-1990,Lake,1,1,0,1\r\n";  // the one good row
  TripImport plan = DecodeTripsCsv(csv);
  ASSERT_EQ(plan.Trips.size(), 1u);
  EXPECT_EQ(plan.TripLines[0], long(cases.size()) + 3);  // one row takes two lines
  ASSERT_EQ(plan.Refused.size(), cases.size());
  // Refusals are expected in file order, so one running line number can follow them from the first
  // row after the header.
  long line = 2;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    EXPECT_EQ(plan.Refused[i].Line, line);
    EXPECT_NE(plan.Refused[i].Reason.find(cases[i].reason), std::string::npos)
        << plan.Refused[i].Reason;
    line += 1 + long(std::string(cases[i].row).find('\n') != std::string::npos);
  }
}

TEST(TripImport, TooLongTextIsRefusedNotCut) {
  // BestLure holds 18 characters, so 19 is the shortest text that must be refused.
  std::string csv = "TripDate,BestLure\n06-21-1990," + std::string(19, 'x') + "\n";
  TripImport plan = DecodeTripsCsv(csv);
  ASSERT_EQ(plan.Refused.size(), 1u);
  EXPECT_EQ(plan.Refused[0].Reason, "BestLure is longer than 18 characters");
  // Accented letters count as the one byte each they take in the log.
  csv = "TripDate,BestLure\n06-21-1990," + std::string(17, 'x') + "\xC3\xA9\n";
  // The 17 letters and the é are 19 bytes of UTF-8 but 18 in the log. The limit therefore has to
  // be checked after the conversion.
  EXPECT_EQ(DecodeTripsCsv(csv).Trips.size(), 1u);
}

TEST(TripImport, HeaderDecidesTheColumnsInAnyOrderAndCase) {
  // The header starts with a UTF-8 byte order mark, has blanks around a name, mixes upper and
  // lower case, names Location twice and ends in a comma, which makes a seventh column without a
  // name.
  std::string csv =
      "\xEF\xBB\xBF Species ,Weight,tripdate,FISHCAUGHT,Location,location,\r\n"
      "Bass,heavy,6/21/1990,3,Lake A,Lake B,\r\n"
      ",,,,,,\r\n"
      "Pike,,1990-07-04,+2,,,\r\n";
  TripImport plan = DecodeTripsCsv(csv);
  ASSERT_EQ(plan.Error, "");
  // The row of empty cells between Bass and Pike adds no trip.
  ASSERT_EQ(plan.Trips.size(), 2u);
  EXPECT_EQ(plan.Trips[0].Trimmed(TripField::Species), "Bass");
  EXPECT_EQ(plan.Trips[0].TripDate(), "06-21-1990");
  EXPECT_EQ(plan.Trips[0].FishCaught(), 3);
  // The first of two columns with the same name is the one that counts; "Lake B" from the second
  // is dropped.
  EXPECT_EQ(plan.Trips[0].Trimmed(TripField::Location), "Lake A");
  // Dates typed as 6/21/1990 or as 1990-07-04 are both stored in the log's own MM-DD-YYYY form.
  EXPECT_EQ(plan.Trips[1].TripDate(), "07-04-1990");
  EXPECT_EQ(plan.Trips[1].FishCaught(), 2);
  // A column left out stays as a new trip's field: zero bytes, blank comments.
  EXPECT_EQ(plan.Trips[1].Bytes[std::size_t(app::FieldInfo(TripField::Location).Offset)], 0);
  EXPECT_EQ(plan.Trips[1].Comments(), std::string(456, ' '));
  // The notes follow the order of the columns, and a column without a name is given by its number,
  // counted from 1.
  EXPECT_EQ(plan.Notes,
            (std::vector<std::string>{"Column \"Weight\" is not a trip field and is ignored",
                                      "Column \"location\" appears again and is ignored there",
                                      "Column 7 has no name and is ignored"}));
}

TEST(TripImport, FilesThatHoldNoTripsSayWhy) {
  // A header that cannot be used sets Error for the whole file, where a bad row only adds to
  // Refused. A file needs at least one known field name, and TripDate has to be among them.
  EXPECT_EQ(DecodeTripsCsv("").Error, "The file holds no header row of trip fields");
  EXPECT_EQ(DecodeTripsCsv("Name,Phone\nBob,1\n").Error,
            "The first line names no trip fields (TripDate, Location, ...)");
  EXPECT_EQ(DecodeTripsCsv("Location\nLake\n").Error, "The file has no TripDate column");
  EXPECT_NE(DecodeTripsCsv("\"TripDate\n").Error.find("Line 1: "), std::string::npos);
}

TEST(TripImport, BrokenQuotesRefuseTheRestButKeepTheRowsBefore) {
  TripImport plan = DecodeTripsCsv("TripDate,Location\n06-21-1990,A\n06-22-1990,\"B\n");
  EXPECT_EQ(plan.Trips.size(), 1u);
  ASSERT_EQ(plan.Refused.size(), 1u);
  EXPECT_EQ(plan.Refused[0].Line, 3);
  EXPECT_NE(plan.Refused[0].Reason.find("the rest of the file is not read"), std::string::npos);
}

// ---- the write ----

TEST(AppendTrips, AddsAfterTheRecordsAndKeepsStrayBytes) {
  testing_support::TempDir dir;
  auto trips = Fixture();
  testing_support::WriteLog("LOG.DBF", {trips[0]});
  { std::ofstream("LOG.DBF", std::ios::app | std::ios::binary) << "stray"; }
  std::string error, kept;
  // One call adds both trips behind the record already there, in the order given.
  ASSERT_EQ(records::AppendTrips("LOG.DBF", {trips[1], trips[0]}, error, kept),
            records::AppendTripsResult::Ok);
  // AppendTrips reports in kept where the stray bytes went. Only the file name is compared; if
  // there were no slash, rfind would give npos, npos + 1 is 0, and the whole text would be
  // compared.
  EXPECT_EQ(kept.substr(kept.rfind('/') + 1), "LOG.DBF.extra");
  EXPECT_EQ(std::filesystem::file_size("LOG.DBF.extra"), 5u);
  // The wanted log is written as if there had been no stray bytes. Had they stayed in place, each
  // added record would begin five bytes late.
  testing_support::WriteLog("WANT.DBF", {trips[0], trips[1], trips[0]});
  EXPECT_EQ(testing_support::ReadBytes("LOG.DBF"), testing_support::ReadBytes("WANT.DBF"));
}

TEST(AppendTrips, AnotherCopyHoldingTheLogLeavesItAsItWas) {
  testing_support::TempDir dir;
  auto trips = Fixture();
  testing_support::WriteLog("LOG.DBF", {trips[0]});
  tui::FileLock other;
  std::string error, kept;
  ASSERT_TRUE(tui::LockFile("LOG.DBF", other));
  // flock locks belong to the open file: a second open in this process
  // conflicts as another process would.
  EXPECT_EQ(records::AppendTrips("LOG.DBF", {trips[1]}, error, kept),
            records::AppendTripsResult::Busy);
  // 770 bytes are one trip record, so nothing was added while the lock was held elsewhere.
  EXPECT_EQ(std::filesystem::file_size("LOG.DBF"), 770u);
}

// ---- formulas, control characters, UTF-16, blocks, size ----

TEST(TripCsv, TextThatLooksLikeAFormulaGoesOutBehindAQuoteAndComesBackExact) {
  struct Case {
    const char* text;  // the location, code page 437
    const char* cell;  // its cell in the CSV
  } cases[] = {
      {"=HYPERLINK(\"http://e.x/\",\"x\")", "\"'=HYPERLINK(\"\"http://e.x/\"\",\"\"x\"\")\""},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-2 degrees", "'-2 degrees"},
      {"@SUM(1+1)", "'@SUM(1+1)"},
      {"'=already quoted", "''=already quoted"},  // a ' of its own stays the trip's
      {"'plain", "'plain"},
      {"Lake = good", "Lake = good"},
  };
  // A text that starts with =, +, - or @ gets a leading quote mark, and so does one that already
  // starts with '=, which is how its own mark survives the one the import removes. 'plain gets
  // none and loses none, because no formula sign follows its mark.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TripRecord t = MakeTrip({{TripField::TripDate, std::string("06-21-1990")},
                             {TripField::Location, std::string(c.text)},
                             {TripField::PlacePoints, -5.0}});
    std::string row = records::TripCsvRow(t);
    // The date is 10 characters and its comma one more, so the Location cell begins at position
    // 11.
    EXPECT_EQ(row.substr(11, std::strlen(c.cell)), c.cell) << row;
    // PlacePoints also starts with a minus sign, but the mark is for texts only, so the number can
    // still be read as a number.
    EXPECT_NE(row.find(",-5,"), std::string::npos) << "numbers stay as they are: " << row;
    TripImport back = DecodeTripsCsv(records::TripCsvHeader() + row);
    ASSERT_EQ(back.Trips.size(), 1u) << (back.Refused.empty() ? "" : back.Refused[0].Reason);
    EXPECT_TRUE(back.Trips[0] == t);
  }
  // A spreadsheet's own cell with the ' kept: the import takes it off.
  TripImport typed = DecodeTripsCsv("TripDate,Species\r\n06-21-1990,'=1+1\r\n");
  ASSERT_EQ(typed.Trips.size(), 1u);
  EXPECT_EQ(typed.Trips[0].Trimmed(TripField::Species), "=1+1");
}

TEST(TripImport, AControlCharacterInATextIsRefusedWithLineAndReason) {
  struct Case {
    const char* field;
    std::string cell;
    const char* reason;
  } cases[] = {
      {"Location", "Lake\x1B[2J", "Location holds a control character (U+001B)"},
      {"Species", "Bass\fPike", "Species holds a control character (U+000C)"},
      {"BestLure", "Jig\tSpoon", "BestLure holds a control character (U+0009)"},
      {"Comments", "Good day\tfor it", "Comments holds a control character (U+0009)"},
      {"Comments", "Page\fbreak", "Comments holds a control character (U+000C)"},
      {"TournamentName", "Open\x7F", "TournamentName holds a control character (U+007F)"},
      {"Location", "Lake\xC2\x85", "Location holds a control character (U+0085)"},
      {"Location", "\"Two\rlines\"", "Location holds a line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string csv =
        std::string("TripDate,") + c.field + "\r\n06-21-1990,ok\r\n06-22-1990," + c.cell + "\r\n";
    TripImport plan = DecodeTripsCsv(csv);
    EXPECT_EQ(plan.Trips.size(), 1u);
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(plan.Refused[0].Line, 3);
    EXPECT_NE(plan.Refused[0].Reason.find(c.reason), std::string::npos) << plan.Refused[0].Reason;
  }
  // The comments' own line breaks are the blanks they stand for.
  TripImport lines = DecodeTripsCsv("TripDate,Comments\r\n06-21-1990,\"one\r\ntwo\nthree\"\r\n");
  ASSERT_EQ(lines.Trips.size(), 1u);
  // CR LF becomes a single blank, like the lone LF, so the text is 13 characters long. In Location
  // the same breaks are a reason to refuse the row.
  EXPECT_EQ(lines.Trips[0].Comments().substr(0, 13), "one two three");
}

TEST(TripImport, AUtf16FileIsToldItIsNotUtf8) {
  std::string header = "TripDate,Location\r\n";
  // Little endian and big endian text, each with its byte order mark, and little endian text
  // without any mark.
  std::string le = "\xFF\xFE", be = "\xFE\xFF", bare;
  for (char c : header) {
    // An ASCII character in UTF-16 is its own byte and a zero byte, low byte first in little
    // endian and last in big endian.
    le += c, le += '\0';
    be += '\0', be += c;
    bare += c, bare += '\0';
  }
  for (const std::string& text : {le, be, bare}) {
    TripImport plan = DecodeTripsCsv(text);
    EXPECT_NE(plan.Error.find("UTF-16 text, not UTF-8"), std::string::npos) << plan.Error;
    EXPECT_EQ(plan.TripCount, 0);
  }
}

TEST(TripCsvDecoder, AFileCutIntoBlocksAnywhereReadsAsAWhole) {
  // Quoted line breaks, CR LF, lone CR and LF, refused rows and a broken
  // quote at the end: every cut must give the same rows, lines and reasons.
  std::string csv = Csv(Fixture());
  csv += "06-21-1990,\"A\r\nB\",,,,,,,,,,,,,,,,,,,,,,,,,,,,\r06-22-1990\n\n";
  csv += "13-45-1990,Lake\r\n06-23-1990,\"never closed\r\n";
  TripImport whole = DecodeTripsCsv(csv);
  // Makes sure that the file really has refusals to compare, among them the date 13-45-1990 and
  // the quote that is never closed.
  ASSERT_GE(whole.Refused.size(), 2u);
  // Blocks of one byte part every CR from its LF, every doubled quote and every two-byte
  // character, so the decoder must carry its state from one Feed to the next. The larger sizes
  // make such cuts fall at changing places.
  for (std::size_t block : {1, 2, 3, 7, 64, 333}) {
    SCOPED_TRACE(block);
    std::vector<long> lines;
    std::vector<TripRecord> trips;
    // With a sink the trips are handed over one at a time along with their line numbers, and
    // returning true asks for more. Finish then supplies the count, the refusals and the notes.
    records::TripCsvDecoder decoder([&](const TripRecord& t, long line) {
      trips.push_back(t);
      lines.push_back(line);
      return true;
    });
    for (std::size_t at = 0; at < csv.size(); at += block)
      decoder.Feed(std::string_view(csv).substr(at, block));
    // Finish has to come after the last block, because only then is it known that a row without a
    // line end is complete or that a quote stays open.
    TripImport cut = decoder.Finish();
    EXPECT_EQ(cut.TripCount, long(whole.Trips.size()));
    EXPECT_EQ(lines, whole.TripLines);
    EXPECT_TRUE(trips == whole.Trips);
    ASSERT_EQ(cut.Refused.size(), whole.Refused.size());
    for (std::size_t i = 0; i < cut.Refused.size(); ++i) {
      EXPECT_EQ(cut.Refused[i].Line, whole.Refused[i].Line);
      EXPECT_EQ(cut.Refused[i].Reason, whole.Refused[i].Reason);
    }
  }
}

// What a decoder with windows of `window` bytes, fed `block` bytes at a
// time, makes of `csv`: the import and the rows its sink got.
struct Decoded {
  TripImport plan;
  std::vector<TripRecord> trips;
  std::vector<long> lines;
};
// The sink writes into d by reference, so d is declared before the decoder and is returned only
// after Finish.
Decoded DecodeIn(const std::string& csv, std::size_t window, std::size_t block) {
  Decoded d;
  records::TripCsvDecoder decoder(
      [&](const TripRecord& t, long line) {
        d.trips.push_back(t);
        d.lines.push_back(line);
        return true;
      },
      window);
  for (std::size_t at = 0; at < csv.size(); at += block)
    if (!decoder.Feed(std::string_view(csv).substr(at, block))) break;
  // Finish is called even when Feed returned false and the loop ended early, since it delivers the
  // refusals gathered up to that point.
  d.plan = decoder.Finish();
  return d;
}

TEST(TripCsvDecoder, RowsReadOnSeveralThreadsAreTheRowsReadInOrder) {
  // Thousands of rows of every kind (quoted line breaks, CR LF, lone CR and
  // LF, blank lines, refused rows, extra cells) read through windows small
  // enough to be cut into many stretches anywhere: the same trips, lines,
  // refusals and count as one reading in order, also when broken quotes
  // (a stray quote mid-file, a quote never closed) stop the reading.
  const std::vector<std::string> kinds = {
      records::TripCsvRow(Fixture()[0]),
      records::TripCsvRow(Fixture()[1]),
      "06-21-1990,\"A\r\nB, \"\"C\"\"\",,,,,,,,,,,,,,,,,,,,,,,,,,,\r",
      "06-22-1990,Lake\n",
      "\r\n\n",
      "13-45-1990,Lake\r\n",
      "06-23-1990,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,x\r\n",
      "06-24-1990,\"Point\"\"s\nend\",,,,12x\n",
  };
  std::string body;
  // A fixed seed gives the same file on every run, so a failure can be repeated.
  std::uint32_t seed = 2803;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The higher bits choose the kind, because the low bits of such a generator repeat after a few
    // steps.
    body += kinds[(seed >> 16) % kinds.size()];
  }
  const std::string head = records::TripCsvHeader();
  const std::string stray = "06-25-1990,ab\"c\r\n";
  // Three files: one whose quotes all close, one that ends in an open quote, and one with a stray
  // quote put in halfway. That position is counted in bytes, so the stray text may fall inside
  // another row.
  const std::string files[] = {
      head + body, head + body + "06-26-1990,\"never closed\r\n",
      head + body.substr(0, body.size() / 2) + stray + body.substr(body.size() / 2)};
  for (const std::string& csv : files) {
    // Window 0 with blocks of 1 MiB gives the reading in order that the windowed readings are
    // measured against.
    const Decoded inOrder = DecodeIn(csv, 0, 1 << 20);
    // These two limits keep the comparison from passing on almost nothing, also for the file whose
    // reading stops about halfway.
    ASSERT_GT(inOrder.trips.size(), 500u);
    ASSERT_GT(inOrder.plan.Refused.size(), 100u);
    for (std::size_t window : {512, 4096, 65536}) {
      // Blocks are smaller and larger than the windows, so a window is filled by several blocks in
      // some runs and a block covers several windows in others.
      for (std::size_t block : {1000, 4096, 100000}) {
        SCOPED_TRACE(testing::Message() << "window " << window << " block " << block);
        const Decoded d = DecodeIn(csv, window, block);
        EXPECT_EQ(d.plan.TripCount, inOrder.plan.TripCount);
        EXPECT_EQ(d.lines, inOrder.lines);
        EXPECT_TRUE(d.trips == inOrder.trips);
        ASSERT_EQ(d.plan.Refused.size(), inOrder.plan.Refused.size());
        for (std::size_t i = 0; i < d.plan.Refused.size(); ++i) {
          EXPECT_EQ(d.plan.Refused[i].Line, inOrder.plan.Refused[i].Line);
          EXPECT_EQ(d.plan.Refused[i].Reason, inOrder.plan.Refused[i].Reason);
        }
        EXPECT_EQ(d.plan.Error, inOrder.plan.Error);
      }
    }
  }
}

TEST(TripImport, ACsvLargerThanTheOldLimitOf256MiBImports) {
  // 2,800 trips, each with a 100,000-byte cell in a column that is no trip
  // field: a 280 MB file that a spreadsheet could write, read a block at a
  // time, whose trips all land in the log.
  testing_support::TempDir dir;
  auto trips = Fixture();
  std::string rows;
  const std::string filler(100000, 'x');
  // Builds 100 rows once and writes them 28 times, so about 10 MB of text in memory is enough for
  // a file of 280 MB.
  for (int i = 0; i < 100; ++i)
    rows += "06-21-1990," + std::to_string(i % 20) + "," + filler + "\r\n";
  {
    // The inner scope closes the stream, so everything is on disk before the size is checked and
    // the file is scanned.
    std::ofstream out("BIG.CSV", std::ios::binary);
    out << "TripDate,FishCaught,Notes\r\n";
    for (int i = 0; i < 28; ++i) out << rows;
  }
  // 256u << 20 is 268,435,456 bytes; the 2,800 fillers alone come to 280,000,000.
  ASSERT_GT(std::filesystem::file_size("BIG.CSV"), 256u << 20);
  records::ImportScan scan = records::ScanCsvForImport("BIG.CSV", "NEW.DBF", nullptr);
  EXPECT_EQ(scan.ReadError, "");
  EXPECT_EQ(scan.WriteError, "");
  EXPECT_EQ(scan.Plan.Error, "");
  EXPECT_EQ(scan.Plan.TripCount, 2800);
  EXPECT_TRUE(scan.Plan.Refused.empty());
  // The single note is for the Notes column, which is no trip field.
  ASSERT_EQ(scan.Plan.Notes.size(), 1u);
  std::string error, kept;
  ASSERT_EQ(records::AppendScannedTrips("NEW.DBF", scan, error, kept),
            records::AppendTripsResult::Ok)
      << error;
  auto bytes = testing_support::ReadBytes("NEW.DBF");
  ASSERT_EQ(bytes.size(), 2800u * app::TRIP_RECORD_SIZE);
  TripRecord last;
  // Takes the last record of the log. It comes from row 99 of the final repetition, so its
  // FishCaught is 99 % 20 = 19, which shows that the end of the file arrived in order.
  std::copy(bytes.end() - app::TRIP_RECORD_SIZE, bytes.end(), last.Bytes.begin());
  EXPECT_EQ(last.FishCaught(), 99 % 20);
  EXPECT_EQ(last.TripDate(), "06-21-1990");
}

TEST(TripImport, ACellOfMoreThanAMegabyteStopsTheReadingAtItsLine) {
  std::string csv = "TripDate,Location\r\n06-21-1990,Lake\r\n06-22-1990,\"" +
                    std::string(3 << 20, 'x') + "\"\r\n";
  TripImport plan = DecodeTripsCsv(csv);
  EXPECT_EQ(plan.Trips.size(), 1u);
  ASSERT_EQ(plan.Refused.size(), 1u);
  EXPECT_EQ(plan.Refused[0].Line, 3);
  EXPECT_NE(plan.Refused[0].Reason.find("runs past 1 MB"), std::string::npos)
      << plan.Refused[0].Reason;
}

}  // namespace
