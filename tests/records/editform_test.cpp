/*
 * Drives the trip edit form with queued keys and clicks on a virtual screen, then checks what it
 * shows and what it leaves in the log file. A test writes a log, queues its input and only then
 * starts EditModifyForm, which takes the input from that queue. RunUntilIdle is for runs where the
 * form is still open when the input is used up; a direct call is for runs where the form closes by
 * itself and returns. Several tests call SetUp() again for a second run, and since the temporary
 * directory belongs to the fixture object, a log from the first run is still on disk then.
 */
#include "records/editform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/tables.h"
#include "app/tempdir.h"
#include "app/triprecord.h"
#include "astro/chart.h"
#include "main/dispatch.h"
#include "main/mainloop.h"
#include "records/password.h"
#include "support/readonly.h"
#include "support/screen_test.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"
#include "tui/tui_file.h"

namespace {

namespace virt = tui::virt;
using app::TripField;
using app::TripRecord;
using testing_support::MakeDirectoryReadOnly;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

// Bytes per trip in the log, which is nothing but records laid end to end, so record n (from 1)
// starts at (n - 1) * SIZE.
constexpr int SIZE = app::TRIP_RECORD_SIZE;

// Builds a trip without any range check on the temperature, so a test can store a value such as
// 120 that the form itself refuses. The location repeats the date, which makes the record
// recognisable in a screen dump.
TripRecord Trip(const std::string& date, int waterTemp) {
  TripRecord r = app::NewTripRecord(date);
  r.SetInt(TripField::WaterTemp, std::int16_t(waterTemp));
  r.SetText(TripField::Location, "Trip of " + date);
  return r;
}

// gtest builds a new fixture object for each test, so tmp, state and before start afresh there; a
// repeated SetUp() within a test resets only the fields it assigns.
class EditForm : public testing_support::ScreenTest {
 protected:
  // Also called by the tests themselves between runs. It puts CurrentFile back to LAKE.DBF, so a
  // test working on another path has to set it again afterwards, and it leaves ModifyPassword,
  // SortChoice and the log on disk as they are.
  void SetUp() override {
    ScreenTest::SetUp();
    app::RegisterHotKeys();
    std::string error;
    // A failed ASSERT returns from SetUp() only, so the paths and the date below would then stay
    // unset.
    ASSERT_TRUE(
        app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error));
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.CurrentFile = (tmp.path() / "LAKE.DBF").string();
    state.TodayDate = "06-15-2024";
  }
  // A log of trips dated on the 1st of January .. of 2021, 2022, ... with
  // water temperatures 61, 62, ...
  void MakeLog(int n) {
    std::vector<TripRecord> trips;
    // Date and temperature rise together, so a temperature identifies its record after a delete or
    // a sort: MakeLog(3) gives 2021/61, 2022/62 and 2023/63.
    for (int i = 0; i < n; ++i) trips.push_back(Trip("01-01-" + std::to_string(2021 + i), 61 + i));
    WriteLog(trips);
  }
  void WriteLog(const std::vector<TripRecord>& trips) {
    Bytes log;
    for (const auto& t : trips) log.insert(log.end(), t.Bytes.begin(), t.Bytes.end());
    WriteBytes(state.CurrentFile, log);
    // The snapshot changes only here. After a SetUp() without a new log it still describes the log
    // written last, which is what the comparisons then need.
    before = log;
  }
  std::vector<TripRecord> Log() {
    Bytes b = ReadBytes(state.CurrentFile);
    // Whole records only: the division drops a partial record at the end, so tests that care about
    // the exact length compare the bytes or their count instead.
    std::vector<TripRecord> out(b.size() / SIZE);
    for (std::size_t i = 0; i < out.size(); ++i)
      std::copy(b.begin() + long(i * SIZE), b.begin() + long((i + 1) * SIZE), out[i].Bytes.begin());
    return out;
  }
  std::vector<int> WaterTemps() {
    std::vector<int> out;
    for (const auto& r : Log()) out.push_back(r.WaterTemp());
    return out;
  }
  // Runs the form until the script is used up, leaving its screen showing.
  void RunUntilIdle() {
    // The exception is the normal end here: it means the form wanted another key when none was
    // left. A form that returns by itself fails this expectation, which makes the call a check
    // that the form is still open.
    EXPECT_THROW(records::EditModifyForm(state, astro::SolarLunarChart),
                 tui::screen::ScriptExhausted);
  }
  // Finds text that lies within one piece of the dump; it says nothing about where on the screen
  // that is, so position checks use RowText instead.
  bool Shows(const std::string& text) { return virt::ScreenDump().find(text) != std::string::npos; }
  std::string Numbers() { return virt::RowText(25); }  // "... Rec :    n of    m ..."
  // From field 1 to the water temperature (field 5), cleared, typed.
  void TypeWaterTemp(const std::string& value) {
    // Counts on the focus being in field 1, as it is on a newly shown record: four Tabs lead to
    // field 5. Called with the focus elsewhere it would overwrite another field.
    for (int i = 0; i < 4; ++i) virt::Key(virt::TAB);
    virt::Key(tui::key::Ctrl('y'));
    virt::Text(value);
  }

  TempDir tmp;
  app::AppState state;
  Bytes before;
};

}  // namespace

TEST_F(EditForm, ShowsTheFirstRecordWithItsTitlesAndLegend) {
  MakeLog(3);
  RunUntilIdle();
  EXPECT_TRUE(Shows("Data Edit/Modify Form")) << virt::ScreenDump();
  // The numbers are right-aligned in fixed widths, so the blanks in the expected text are part of
  // the check.
  EXPECT_NE(Numbers().find("[ LAKE.DBF     Rec :    1 of    3 ]"), std::string::npos) << Numbers();
  EXPECT_TRUE(Shows("Trip of 01-01-2021"));
  // The legend's rows 22 and 23 of the form are the screen's 23 and 24.
  EXPECT_EQ(virt::RowText(23, 4, 74),
            "PgDown - Next Record      F2 - Edit Comments       F1 - Help    ESC - Quit");
  EXPECT_EQ(virt::RowText(24, 4, 74),
            "  PgUp - Prev Record      F5 - Delete Record       F10 - Solar/Lunar Chart");
  // The high digit of an attribute is the background and the low one the text colour: 0x1E is blue
  // (1) under yellow (E), 0x13 blue under cyan (3).
  EXPECT_EQ(virt::AttrAt(24, 30), 0x1E) << "F5 in yellow on blue";
  EXPECT_EQ(virt::AttrAt(24, 33), 0x13) << "its text in cyan on blue";
}

// The clock keeps running over the form: the record number, the count and a
// long name stay clear of its columns (the name shortened with a mark).
TEST_F(EditForm, TheRecordNumberStaysClearOfTheClock) {
  state.CurrentFile =
      (tmp.path() / "BASS_TOURNAMENT_LOG_OF_THE_2027_SEASON_ON_LAKE_FORK_N.DBF").string();
  MakeLog(3);
  // Puts the clock on row 25 from column 71, the same row as the record number.
  tui::SetClockDisplay(0, 25, 71, 0x1F, 1);
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  // The name is cut to 40 characters by replacing its middle with "~", which keeps the start and
  // the extension. With 2 characters before it and 25 after it the text is 67 long, so from column
  // 3 it ends in column 69, two short of the clock.
  const std::string bottom = "[ BASS_TOURNAMENT_LOG_~_ON_LAKE_FORK_N.DBF     Rec :    2 of    3 ]";
  EXPECT_EQ(virt::RowText(25, 3, int(bottom.size())), bottom);
  EXPECT_LE(3 + int(bottom.size()) - 1, 69);
  EXPECT_EQ(virt::RowText(25, 71, 3), "10:") << "the clock runs on beside it";
}

// The wrap works both ways: with 5 records PgUp on record 1 shows 5, and PgDn from there shows 1
// again. With a single record both keys come back to it.
TEST_F(EditForm, PagingIsCircularAndWritesBack) {
  struct Case {
    const char* name;
    int records;
    std::vector<std::uint8_t> pages;  // scan codes
    std::string shown;
  } cases[] = {
      {"one record, PgDn", 1, {virt::PGDN}, "Rec :    1 of    1"},
      {"one record, PgUp", 1, {virt::PGUP}, "Rec :    1 of    1"},
      {"PgUp on the first of 5", 5, {virt::PGUP}, "Rec :    5 of    5"},
      {"PgDn on the last of 5", 5, {virt::PGUP, virt::PGDN}, "Rec :    1 of    5"},
      {"PgDn twice", 5, {virt::PGDN, virt::PGDN}, "Rec :    3 of    5"},
  };
  for (const auto& c : cases) {
    // Each case needs a screen and key queue of its own; the log is then rewritten with the case's
    // number of records.
    SetUp();
    MakeLog(c.records);
    for (auto scan : c.pages) virt::ExtKey(scan);
    RunUntilIdle();
    EXPECT_NE(Numbers().find(c.shown), std::string::npos) << c.name << ": " << Numbers();
    // Paging passes through the same step that saves a changed record, so the bytes are compared
    // whole to show that an untouched record goes through it unaltered.
    EXPECT_EQ(ReadBytes(state.CurrentFile), before) << c.name << ": unchanged records stay";
  }
}

// The first 70 is stored because PgDn leaves record 1; the 80 belongs to record 2 and is given up
// by answering N. Hence 70, 62, 63. The second TypeWaterTemp works because the focus is in field 1
// again after paging.
TEST_F(EditForm, AChangedValueIsSavedOnPgDnAndEscThenNoSavesNothing) {
  MakeLog(3);
  TypeWaterTemp("70");
  virt::ExtKey(virt::PGDN);
  TypeWaterTemp("80");  // on record 2, then left with Esc
  virt::Key(virt::ESC);
  virt::Key('N');
  // Called directly because Esc and N close the form: it returns with keys used up exactly, and a
  // stack depth of 0 shows that no window was left behind.
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(WaterTemps(), (std::vector<int>{70, 62, 63}));
  EXPECT_EQ(tui::StackDepth(), 0);
}

// A changed record is not dropped without a word: Esc or the right button
// ask "Save this trip?"; Yes checks it and writes it back, No leaves it as
// it was, Cancel stays on it. An unchanged record is left at once.
TEST_F(EditForm, LeavingAChangedRecordAsksSaveThisTrip) {
  struct Case {
    const char* name;
    const char* waterTemp;
    bool rightButton;
    std::uint8_t answer;
    int stored;  // record 1's water temperature afterwards
    bool formOpen;
  } cases[] = {
      {"Yes", "70", false, 'Y', 70, false},
      {"No", "70", false, 'N', 61, false},
      {"Cancel", "70", false, 'C', 61, true},
      {"right button, Yes", "70", true, 'Y', 70, false},
      {"Yes with a bad value", "120", false, 'Y', 61, true},
  };
  // Each case runs twice on a fresh log: first without an answer, so the script ends while the
  // question is on the screen, then with the answer, to see what becomes of the form and the
  // record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MakeLog(2);
    TypeWaterTemp(c.waterTemp);
    if (c.rightButton)
      virt::Click(5, 5, tui::screen::MouseButton::Right);
    else
      virt::Key(virt::ESC);
    RunUntilIdle();
    EXPECT_TRUE(Shows("Save this trip?")) << virt::ScreenDump();

    SetUp();
    MakeLog(2);
    TypeWaterTemp(c.waterTemp);
    if (c.rightButton)
      virt::Click(5, 5, tui::screen::MouseButton::Right);
    else
      virt::Key(virt::ESC);
    virt::Key(c.answer);
    // An answer that keeps the form open leaves it waiting for a key, so the run must end by
    // exhaustion; the other answers must make the call return. Using the wrong one of the two
    // would fail the test.
    if (c.formOpen) {
      RunUntilIdle();
      EXPECT_FALSE(Shows("Save this trip?")) << virt::ScreenDump();
      // The limits message has to appear for 120 and only for it: in the Cancel case the value 70
      // is valid and is not checked on the way out.
      EXPECT_EQ(c.waterTemp == std::string("120"), Shows("Water Temp Not within Limits"))
          << virt::ScreenDump();
    } else {
      records::EditModifyForm(state, astro::SolarLunarChart);
      EXPECT_EQ(tui::StackDepth(), 0);
    }
    // Record 2 keeps 62 in each case; record 1 has the new value only after a Yes that passed the
    // check.
    EXPECT_EQ(WaterTemps(), (std::vector<int>{c.stored, 62}));
  }
  // Nothing changed: left at once, the log as it was.
  SetUp();
  MakeLog(2);
  // Moving the focus is not a change, so Esc needs no answer here, and a question would show up as
  // an unexpected end of the script.
  virt::Key(virt::TAB);
  virt::Key(virt::ESC);
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(ReadBytes(state.CurrentFile), before);
  EXPECT_FALSE(Shows("Save this trip?"));
}

TEST_F(EditForm, AStoredValueOutOfRangeStopsPaging) {
  // The 120 is in the file from the start, not typed: paging checks the record on the screen even
  // when nobody has edited it.
  WriteLog({Trip("01-01-2021", 120), Trip("01-01-2022", 62)});
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);  // the message
  // The second attempt, in the other direction, is stopped as well, and the script ends with that
  // message open on record 1.
  virt::ExtKey(virt::PGUP);
  RunUntilIdle();
  EXPECT_TRUE(Shows("Water Temp Not within Limits")) << virt::ScreenDump();
  EXPECT_NE(Numbers().find("Rec :    1 of    2"), std::string::npos) << Numbers();
  EXPECT_EQ(ReadBytes(state.CurrentFile), before);

  // Put right (the focus is back on the water temperature), it pages on
  // and is saved.
  SetUp();
  // No log is written here: the run above left the one with 120 on disk. After the message is
  // closed the focus is already on the water temperature, so Ctrl-Y and the new value go in
  // without any Tabs.
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);
  virt::Key(tui::key::Ctrl('y'));
  virt::Text("72");
  virt::ExtKey(virt::PGDN);
  RunUntilIdle();
  EXPECT_NE(Numbers().find("Rec :    2 of    2"), std::string::npos) << Numbers();
  EXPECT_EQ(WaterTemps(), (std::vector<int>{72, 62}));
}

// Removing record 2 leaves 61, 63 and 64 in date order, and the form goes on with record 1 of the
// 3 that remain instead of staying at position 2.
TEST_F(EditForm, DeletingRecordTwoOfFourSortsTheRestByDate) {
  MakeLog(4);
  virt::ExtKey(virt::PGDN);  // record 2
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  RunUntilIdle();
  EXPECT_EQ(WaterTemps(), (std::vector<int>{61, 63, 64})) << "record 4 in its sorted place";
  EXPECT_NE(Numbers().find("Rec :    1 of    3"), std::string::npos) << Numbers();
  EXPECT_TRUE(Shows("Trip of 01-01-2021"));
}

// Both answers are tried on record 2 of 4, so a form that jumped back to record 1, as it does
// after a real delete, would be noticed.
TEST_F(EditForm, CancelOrEscInTheQuestionChangesNothing) {
  for (std::uint8_t answer : {std::uint8_t('C'), virt::ESC}) {
    SetUp();
    MakeLog(4);
    virt::ExtKey(virt::PGDN);
    virt::ExtKey(virt::F5);
    virt::Key(answer);
    RunUntilIdle();
    EXPECT_EQ(ReadBytes(state.CurrentFile), before) << int(answer);
    EXPECT_NE(Numbers().find("Rec :    2 of    4"), std::string::npos) << Numbers();
  }
}

// The first run stops on the message; the second closes it with Enter. With no record left to
// show, the form then ends without an Esc, which is why that run calls it directly.
TEST_F(EditForm, DeletingTheOnlyRecordLeavesAnEmptyLogAndClosesTheForm) {
  MakeLog(1);
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  RunUntilIdle();
  EXPECT_EQ(ReadBytes(state.CurrentFile).size(), 0u);
  EXPECT_TRUE(Shows("The record is deleted. Data File \"LAKE.DBF\" has no trips left."))
      << virt::ScreenDump();

  SetUp();
  MakeLog(1);
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  virt::Key(virt::ENTER);  // the message; the form is closed
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(ReadBytes(state.CurrentFile).size(), 0u);
}

// F10 on a date that is no day of the calendar, typed or stored, names it,
// opens no chart (it would show another day) and puts the cursor on it.
TEST_F(EditForm, F10OnADateThatIsNoDayShowsTheMessageAndNoChart) {
  struct Case {
    const char* stored;
    const char* typed;  // into the date field, "" for none
    const char* message;
  } cases[] = {{"06-01-1990", "02301990", "02-30-1990 is an invalid Date!"},
               {"13-45-1990", "", "13-45-1990 is an invalid Date!"},
               {"          ", "", "Date2Julian: Year is less than 1583"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (bool answered : {false, true}) {
      SetUp();
      // The blanks pad the parts to fixed offsets: 13 + 7 characters put TX at 20, 32.800 follows
      // at 32 and 95.500 at 47.
      state.CurrentLocation = std::string("Lake Fork, TX") + std::string(7, ' ') + "TX" +
                              std::string(10, ' ') + "32.800" + std::string(9, ' ') + "95.500";
      WriteLog({Trip(c.stored, 61)});
      // The eight digits are typed without dashes and come out as 02-30-1990. Tab then moves the
      // focus off the date, so the check on object 1 below proves that it was brought back.
      if (*c.typed) {
        virt::Key(tui::key::Ctrl('y'));
        virt::Text(c.typed);
        virt::Key(virt::TAB);
      }
      virt::ExtKey(virt::F10);
      if (answered) virt::Key(virt::ENTER);
      RunUntilIdle();
      // Two truth values that must differ: unanswered, the message has to be on the screen;
      // answered, it has to be gone.
      EXPECT_NE(Shows(c.message), answered) << virt::ScreenDump();
      EXPECT_FALSE(Shows("Feeding Times")) << virt::ScreenDump();
      if (answered) {
        EXPECT_EQ(tui::CurrentFormObject(), 1);
      }
    }
  }
}

// The 75 is still unsaved when F10 opens the chart. The first half shows that opening the chart
// does not write it, the second that it has survived the chart and is stored by the next PgDn.
TEST_F(EditForm, TheChartChangesNothingAndPagingAfterItWrites) {
  MakeLog(2);
  TypeWaterTemp("75");
  virt::ExtKey(virt::F10);
  virt::Key(virt::ESC);  // leaves the chart
  virt::Key(virt::ESC);  // leaves the form,
  virt::Key('N');        // without the change
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(ReadBytes(state.CurrentFile), before) << "F10 then Esc";

  SetUp();
  // The first half left the log unchanged, so it serves again without being rewritten.
  TypeWaterTemp("75");
  virt::ExtKey(virt::F10);
  virt::Key(virt::ESC);
  virt::ExtKey(virt::PGDN);
  // By now record 2 is showing and is unchanged, so this Esc leaves without a question.
  virt::Key(virt::ESC);
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(WaterTemps(), (std::vector<int>{75, 62})) << "F10 then PgDn";
}

// The four runs share one log and build on each other: the second stores "Windy", the third must
// leave that as it is, and the fourth adds to it. Their order matters.
TEST_F(EditForm, CommentsAreEditedWithTheirLegendAndSavedByPaging) {
  MakeLog(2);
  virt::ExtKey(virt::F2);
  virt::Text("Windy");
  RunUntilIdle();
  EXPECT_TRUE(Shows("Save Record/Next Record")) << virt::ScreenDump();
  EXPECT_TRUE(Shows("Save Record/Prev Record"));
  EXPECT_TRUE(Shows("F1 - Help / Edit Keys"));

  SetUp();
  virt::ExtKey(virt::F2);
  virt::Text("Windy");
  // Leaving the comments with PgUp saves record 1 and wraps round to record 2 of 2.
  virt::ExtKey(virt::PGUP);
  RunUntilIdle();
  EXPECT_NE(Numbers().find("Rec :    2 of    2"), std::string::npos) << Numbers();
  EXPECT_EQ(Log()[0].Trimmed(TripField::Comments), "Windy");
  EXPECT_TRUE(Shows("PgDown - Next Record")) << "the legend is back";

  SetUp();
  virt::ExtKey(virt::F2);
  virt::Text(" and cold");
  virt::Key(virt::ESC);
  virt::Key('N');
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(Log()[0].Trimmed(TripField::Comments), "Windy") << "Esc, No in the comments";
  EXPECT_EQ(tui::StackDepth(), 0);

  // Esc, Yes writes the changed comments back; Esc, Cancel goes back to them.
  SetUp();
  virt::ExtKey(virt::F2);
  // F2 puts the cursor at the start of the comments and typing inserts, giving "Calm, Windy".
  // After Cancel the cursor is at the start again, so "sunny, " lands in front of that.
  virt::Text("Calm, ");
  virt::Key(virt::ESC);
  virt::Key('C');
  virt::Text("sunny, ");
  virt::Key(virt::ESC);
  virt::Key('Y');
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(Log()[0].Trimmed(TripField::Comments), "sunny, Calm, Windy");
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(EditForm, AFailedWriteSaysSoAndKeepsTheRecordOnScreen) {
  MakeLog(3);
  // Writes at or past byte 1000 fail, as on a failing disk: record 2 starts
  // at 770 and cannot be written whole.
  virt::ExtKey(virt::PGDN);
  // These keys are only queued; nothing is written until RunUntilIdle, by which time the limit
  // below is in force.
  TypeWaterTemp("90");
  virt::ExtKey(virt::PGDN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // A write beyond the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
  // lets the write fail with an error that the form can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RunUntilIdle();
  // Reached however the form ended, as EXPECT_THROW catches any exception; left in place, the
  // limit would hit later writes of this process.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(Shows("Record 2 not saved: cannot write \"LAKE.DBF\"")) << virt::ScreenDump();
  Bytes now = ReadBytes(state.CurrentFile);
  ASSERT_EQ(now.size(), before.size());
  // Record 2 itself is not compared: it covers bytes 770 to 1539, and the 230 below the limit may
  // have been written. Only its neighbours and the file size have to be intact.
  EXPECT_TRUE(std::equal(now.begin(), now.begin() + SIZE, before.begin())) << "record 1 untouched";
  EXPECT_TRUE(std::equal(now.begin() + 2 * SIZE, now.end(), before.begin() + 2 * SIZE))
      << "record 3 untouched";

  // The message closed, the record is still there to be put right or left.
  SetUp();
  // The log has to be written before the limit is set, since its 2310 bytes would not fit under
  // 1000.
  MakeLog(3);
  virt::ExtKey(virt::PGDN);
  TypeWaterTemp("90");
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ENTER);  // the message
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  RunUntilIdle();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(Numbers().find("Rec :    2 of    3"), std::string::npos) << Numbers();
  EXPECT_TRUE(Shows(" 90")) << virt::ScreenDump();
}

TEST_F(EditForm, ThePasswordAndABusyLogKeepTheFormShut) {
  MakeLog(2);
  // Padded with blanks to the field's 10 characters; a field of blanks only, as set further down,
  // means that no password is asked for.
  state.ModifyPassword = "BASS      ";
  virt::Key(virt::ESC);
  records::EditModifyForm(state, astro::SolarLunarChart);
  EXPECT_EQ(tui::StackDepth(), 0) << "Esc in the password dialog";

  // Follows without a SetUp(), so the password is still in force. The small letters match BASS.
  virt::Text("bass\r");
  RunUntilIdle();
  EXPECT_TRUE(Shows("Data Edit/Modify Form")) << "the right password opens it";

  SetUp();
  state.ModifyPassword = std::string(10, ' ');
  // Stands for another user of the log and has to be in scope while the form is started.
  tui::FileLock other;
  std::string error;
  ASSERT_TRUE(tui::LockFile(state.CurrentFile, other));
  RunUntilIdle();
  EXPECT_TRUE(Shows(std::string(app::FILE_IN_USE_MESSAGE).substr(0, 30))) << virt::ScreenDump();
  EXPECT_FALSE(Shows("Data Edit/Modify Form"));
}

// Enters by the menu's choice number instead of calling the form; the single Esc is enough to come
// back as nothing was changed.
TEST_F(EditForm, TheMenuChoiceOpensIt) {
  MakeLog(1);
  virt::Key(virt::ESC);
  app::RunChoice(state, 102);
  EXPECT_EQ(ReadBytes(state.CurrentFile), before);
}

TEST_F(EditForm, AFailedDeleteSaysNothingWasChangedAndKeepsTheRecord) {
  std::string dir = (tmp.path() / "logs").string();
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  state.CurrentFile = dir + "/LAKE.DBF";
  MakeLog(3);
  // The log must be in place before the directory is closed to writing. Where that cannot be
  // arranged the delete would succeed, so the test is skipped, not failed.
  if (!MakeDirectoryReadOnly(dir, true)) GTEST_SKIP() << "cannot make a directory read-only here";
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  RunUntilIdle();
  // The screen is read first, and the directory made writable again before the results are judged.
  bool shown = Shows("Record not deleted (");
  bool said = Shows("Nothing was changed.");
  MakeDirectoryReadOnly(dir, false);
  EXPECT_TRUE(shown && said) << virt::ScreenDump();
  EXPECT_EQ(ReadBytes(state.CurrentFile), before);

  SetUp();
  // SetUp() has put CurrentFile back to the temporary directory itself, so it is pointed again at
  // the log that the failed delete left unchanged.
  state.CurrentFile = dir + "/LAKE.DBF";
  ASSERT_TRUE(MakeDirectoryReadOnly(dir, true));
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  virt::Key(virt::ENTER);  // the message
  RunUntilIdle();
  MakeDirectoryReadOnly(dir, false);
  EXPECT_NE(Numbers().find("Rec :    2 of    3"), std::string::npos) << Numbers();
  EXPECT_TRUE(Shows("Trip of 01-01-2022"));
}

TEST_F(EditForm, ADeleteSortsInTheOrderLastChosen) {
  MakeLog(4);
  // Record 1 (61) is deleted, and the remaining 62, 63, 64 come out reversed: the delete rewrites
  // the log in this order, not just without the record.
  state.SortChoice.Order = 2;
  virt::ExtKey(virt::F5);
  virt::Key('Y');
  RunUntilIdle();
  EXPECT_EQ(WaterTemps(), (std::vector<int>{64, 63, 62})) << "by date, newest first";
}

// F1 on File > Edit or delete trips (help topic 1000 + choice 102): F2 saves
// nothing by itself; the trip is saved when the comments are left with PgDn
// or PgUp, and Esc there asks before it leaves.
TEST_F(EditForm, MenuHelpSaysWhenF2Saves) {
  // A result other than 0 means that the topic was found and is showing; without the ASSERT the
  // missing phrase below would pass on an empty screen.
  ASSERT_NE(tui::ShowHelp(1102, state.HelpContext), 0);
  std::string dump = virt::ScreenDump();
  EXPECT_EQ(dump.find("save it and edit"), std::string::npos) << dump;
  EXPECT_NE(dump.find("then PgDn or PgUp saves"), std::string::npos) << dump;
  EXPECT_NE(dump.find("moves on, Esc leaves (asking first)"), std::string::npos) << dump;
}
