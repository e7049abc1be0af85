/*
 * Drives the library's event loop with scripted keys, mouse actions and pauses, then checks the
 * event codes, windows and screen text that result. A test queues its input through virt first and
 * then pumps GetEvent or NextEvent, which consume the script in order. Details of an event are
 * fetched by a second GetEvent call that passes a query code or the event code itself. Time is
 * simulated, and several tests rely on the clock standing at 0 when they start. Windows, zones and
 * hot keys are library-wide state, so the order of the calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "tui/seams.h"
#include "tui/tui.h"

using namespace tui;
namespace virt = tui::virt;
using screen::MouseAction;
using screen::MouseButton;

namespace {

using testing_support::Label;
using testing_support::WHITE_ON_BLUE;

class EventTest : public testing_support::ScreenTest {};

// A window in a single frame with these flags (and virtual rows).
int Show(int row, int col, int rows, int cols, int flags, int virtualRows = 0) {
  return testing_support::Show(row, col, rows, cols, 1, 0, flags, WHITE_ON_BLUE, virtualRows);
}

// Polls until something other than idle happens.
int NextBusyEvent() {
  // No limit is needed here: once the script is used up, further polling throws ScriptExhausted,
  // so an event that never comes fails the test instead of hanging it.
  for (;;) {
    int e = GetEvent(0);
    if (e != EV_IDLE) return e;
  }
}

}  // namespace

TEST_F(EventTest, IdlePollReturns17AtOnce) {
  // The first poll with no timeout set returns without waiting, which is why the clock must still
  // read exactly 0.
  EXPECT_EQ(GetEvent(0), EV_IDLE);
  EXPECT_EQ(virt::NowMs(), 0);
}

TEST_F(EventTest, RepeatedIdlePollsWaitInsteadOfSpinning) {
  // Uses up the poll that returns at once, so the time measured below comes from the second poll.
  GetEvent(0);
  EXPECT_EQ(GetEvent(0), EV_IDLE);
  EXPECT_GT(virt::NowMs(), 0);
  // A loop that never gets input ends when the script is used up.
  EXPECT_THROW(for (int i = 0; i < 100000; ++i) GetEvent(0), screen::ScriptExhausted);
}

TEST_F(EventTest, IdleWaitStillPicksUpInputArrivingLater) {
  GetEvent(0);
  // Puts 400 ms of script time before the key, so NextBusyEvent has to get through the idle
  // stretch before it can see the key.
  virt::Wait(400);
  virt::Key('q');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  EXPECT_EQ(LastKey(), "q");
  EXPECT_GE(virt::NowMs(), 400);
}

TEST_F(EventTest, KeysAreClassified) {
  struct Case {
    std::uint8_t ch, scan;
    int event;
  } cases[] = {
      {'x', 0, EV_KEY},
      {13, 0, EV_ENTER},
      {27, 0, EV_ESC},
      {0, virt::F1, EV_F1},
      {0, virt::LEFT, EV_LEFT},
      {0, virt::RIGHT, EV_RIGHT},
      {0, virt::UP, EV_UP},
      {0, virt::DOWN, EV_DOWN},
      {0, virt::PGUP, EV_PGUP},
      {0, virt::PGDN, EV_PGDN},
      {0, virt::HOME, EV_HOME},
      {0, virt::END, EV_END},
      {0, virt::INS, EV_INS},
      {0, virt::DEL, EV_DEL},
      {0, virt::CTRL_HOME, EV_CTRL_HOME},
      {0, virt::CTRL_END, EV_CTRL_END},
      {0, virt::F2, EV_KEY},
      {0, virt::SHIFT_TAB, EV_KEY},
      {9, 0, EV_KEY},
  };
  for (const auto& c : cases) {
    // Identifies the failing row in the output: Enter shows as 13000, while an extended key shows
    // as its bare scan code. Scan codes stay below 1000, so the two parts can't run together.
    SCOPED_TRACE(int(c.ch) * 1000 + c.scan);
    // A zero character marks an extended key, which is then told apart by its scan code alone.
    if (c.ch)
      virt::Key(c.ch);
    else
      virt::ExtKey(c.scan);
    EXPECT_EQ(GetEvent(0), c.event);
    // A plain key is kept as one byte, an extended key as NUL plus scan code. The NUL is built
    // with a count because a "\0" literal would convert to an empty string.
    std::string expected = c.ch ? std::string(1, char(c.ch)) : std::string(1, '\0') + char(c.scan);
    EXPECT_EQ(LastKey(), expected);
  }
}

TEST_F(EventTest, HotKeyComesBeforeEverythingAndItsIdIsReadOnce) {
  // The explicit length of 2 is required: the string begins with NUL and would otherwise be cut to
  // nothing. 0x3F is the scan code that F5 delivers.
  RegisterHotKey(63, std::string("\0\x3F", 2));
  RegisterHotKey(64, std::string("\0\x3F", 2));  // same key, higher id: never wins
  // A hot key on an ordinary character is registered as that character followed by a space, the
  // same two-byte form TranslateKey builds.
  RegisterHotKey(10, "x ");
  virt::ExtKey(virt::F5);
  virt::Key('x');
  EXPECT_EQ(GetEvent(0), EV_HOTKEY);
  // Reading the id also resets it, so the second query gives 0. The 'x' queued earlier is still
  // waiting and produces the next hot key event.
  EXPECT_EQ(GetEvent(Q_HOTKEY), 63);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 0);
  EXPECT_EQ(GetEvent(0), EV_HOTKEY);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 10);
  RegisterHotKey(200, "y ");  // outside the table: ignored
  virt::Key('y');
  EXPECT_EQ(GetEvent(0), EV_KEY);
}

TEST_F(EventTest, AltLettersComeFromExtendedKeysOnly) {
  // Scan code 33 with Alt held gives the letter F. The two calls after it check both ends of the
  // range 120 to 131, which covers the digit row from '1' to '='.
  detail::KeyInfo f = detail::TranslateKey(0, 33, screen::SHIFT_ALT);
  EXPECT_EQ(f.altLetter, 'F');
  EXPECT_EQ(detail::TranslateKey(0, 120, 0).altLetter, '1');
  EXPECT_EQ(detail::TranslateKey(0, 131, 0).altLetter, '=');
  EXPECT_EQ(detail::TranslateKey('x', 0, 0).altLetter, 0);  // 'x' is 120, still not Alt-1
  EXPECT_EQ(detail::TranslateKey(0, virt::F1, 0).altLetter, 0);
  // hot is the two-byte form that registered hot keys use: {0, 33} for this extended key, and the
  // character plus a space for a plain one.
  EXPECT_EQ(f.hot[0], 0);
  EXPECT_EQ(f.hot[1], 33);
  EXPECT_EQ(detail::TranslateKey('a', 0, 0).hot[1], ' ');
}

TEST_F(EventTest, AltMAsHotKeyEvenWithAltHeld) {
  // 0x32 is the scan code that Alt+M delivers, so the match is on the extended key and not on the
  // letter 'm'.
  RegisterHotKey(50, std::string("\0\x32", 2));
  virt::Alt('m');
  EXPECT_EQ(NextBusyEvent(), EV_HOTKEY);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 50);
}

TEST_F(EventTest, RightClickAnywhereIs200) {
  // No window or zone has been set up under this cell, so the event can't depend on hitting
  // anything.
  virt::Click(12, 40, MouseButton::Right);
  EXPECT_EQ(NextBusyEvent(), EV_RIGHT_BUTTON);
}

TEST_F(EventTest, ClicksInUserZonesGivePressThenRelease) {
  // Zone 3 starts at row 5, column 5 and is 2 rows by 10 columns, so it covers rows 5 to 6 and
  // columns 5 to 14.
  DefineMouseZone(3, 5, 5, 2, 10);
  virt::Click(6, 7);
  EXPECT_EQ(NextBusyEvent(), EV_ZONE_B_PRESS);
  EXPECT_EQ(GetEvent(Q_ZONE_B), 3);
  EXPECT_EQ(NextBusyEvent(), EV_ZONE_B_RELEASE);
  EXPECT_EQ(GetEvent(Q_ZONE_B_RELEASE), 3);
  detail::ZoneHit hit = detail::LastUserZone(detail::Zones::UserB, true);
  // Offsets count from 0 at the zone's top left cell: 6 - 5 = 1 and 7 - 5 = 2.
  EXPECT_EQ(hit.dRow, 1);
  EXPECT_EQ(hit.dCol, 2);
  detail::SetZone(detail::Zones::UserA, 1, 5, 5, 5, 14);  // table A is tested before B
  // This cell lies in both zone 3 of table B and zone 1 of table A, so the result shows which
  // table wins.
  virt::Click(5, 6);
  EXPECT_EQ(NextBusyEvent(), EV_ZONE_A_PRESS);
  EXPECT_EQ(NextBusyEvent(), EV_ZONE_A_RELEASE);
  EXPECT_EQ(GetEvent(Q_ZONE_A_RELEASE), 1);
  // With both tables emptied, the click that hit zone 3 before yields no event and the key is the
  // first thing reported.
  ClearMouseZones();
  detail::ClearZoneTable(detail::Zones::UserA);
  virt::Click(6, 7);
  virt::Key('k');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
}

// The event value carries what the queries tell: the hot key's id, the
// zone and cell of a click, the key as typed.
TEST_F(EventTest, TheEventValueCarriesItsDetails) {
  // Does the job of NextBusyEvent for whole Event values: idle events are dropped and the first
  // other one is returned with its details.
  auto next = [] {
    for (;;)
      if (Event e = NextEvent(); e.code != EV_IDLE) return e;
  };
  RegisterHotKey(63, std::string("\0\x3F", 2));
  virt::ExtKey(scan::F5);
  Event hot = next();
  EXPECT_EQ(hot.code, EV_HOTKEY);
  EXPECT_EQ(hot.hotKey, 63);
  EXPECT_EQ(hot.key, std::string("\0\x3F", 2));
  DefineMouseZone(3, 5, 5, 2, 10);
  virt::Click(6, 7);
  Event press = next();
  EXPECT_EQ(press.code, EV_ZONE_B_PRESS);
  EXPECT_EQ(press.zone, 3);
  // The event holds the screen cell of the click, (6, 7), and not the offset (1, 2) within the
  // zone.
  EXPECT_EQ(press.row, 6);
  EXPECT_EQ(press.col, 7);
  // The release has to be taken here, or it would be returned in place of the key queued below.
  EXPECT_EQ(next().code, EV_ZONE_B_RELEASE);
  ClearMouseZones();
  virt::Key('x');
  Event key = next();
  EXPECT_EQ(key.code, EV_KEY);
  EXPECT_EQ(key.key, "x");
}

TEST_F(EventTest, NoMouseMeansKeyboardOnly) {
  virt::SetMousePresent(false);
  // Starts at a nonzero value so that the 0 checked below proves MouseInit writes the count even
  // when it finds no mouse.
  int buttons = 7;
  EXPECT_EQ(MouseInit(buttons), 0);
  EXPECT_EQ(buttons, 0);
  // With a mouse present this would report EV_RIGHT_BUTTON ahead of the key; here it must vanish.
  virt::Click(3, 3, MouseButton::Right);
  virt::Key('a');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  EXPECT_EQ(MouseQuery(1, 3), 0);
}

TEST_F(EventTest, MouseQueryCountsPressesAndKeepsPositions) {
  int buttons = 0;
  ASSERT_EQ(MouseInit(buttons), 1);
  EXPECT_TRUE(screen::PointerShown());
  // Press, move and release use three different cells, so each position query below can match just
  // one of them.
  virt::Mouse(MouseAction::Press, MouseButton::Middle, 4, 9);
  virt::Mouse(MouseAction::Move, MouseButton::Middle, 6, 12);
  virt::Mouse(MouseAction::Release, MouseButton::Middle, 7, 13);
  while (virt::Pending()) screen::KeyWaiting();
  // The script was drained through KeyWaiting without calling GetEvent, so the mouse data is
  // gathered below the event loop. Item 1 falls to 0 once read. Items 5 and 6 give the press cell
  // (4, 9), 7 and 8 the release cell (7, 13), and item 3 the latest row, 7. An unknown item gives
  // -1.
  EXPECT_EQ(MouseQuery(4, 0), 1);
  EXPECT_EQ(MouseQuery(4, 1), 1);
  EXPECT_EQ(MouseQuery(4, 1), 0);
  EXPECT_EQ(MouseQuery(4, 5), 4);
  EXPECT_EQ(MouseQuery(4, 6), 9);
  EXPECT_EQ(MouseQuery(4, 7), 7);
  EXPECT_EQ(MouseQuery(4, 8), 13);
  EXPECT_EQ(MouseQuery(4, 3), 7);
  EXPECT_EQ(MouseQuery(4, 2), 0);
  EXPECT_EQ(MouseQuery(4, 99), -1);
  EXPECT_EQ(screen::PointerRow(), 7);
  // Visibility follows a counter that stands at 1 after MouseInit. Two hides take it to -1, one
  // show to 0, which is still hidden, and the next to 1. The extra show is capped, so a single
  // hide is enough to reach 0 again; without the cap the pointer would stay visible.
  HideMouse();
  HideMouse();
  EXPECT_FALSE(screen::PointerShown());
  ShowMouse();
  EXPECT_FALSE(screen::PointerShown());
  ShowMouse();
  ShowMouse();  // never above 1
  EXPECT_TRUE(screen::PointerShown());
  HideMouse();
  EXPECT_FALSE(screen::PointerShown());
}

TEST_F(EventTest, CloseBoxNeedsItsFlag) {
  // WF_CLOSE alone doesn't make the corner a close box, so the click at the top left cell raises
  // no event and the window stays.
  int plain = Show(5, 10, 8, 30, WF_CLICKRAISE | WF_CLOSE);
  virt::Click(5, 10);
  virt::Key('z');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  EXPECT_TRUE(WindowShown(plain));

  // WF_CLOSEBOX makes the corner active and WF_CLOSE decides the outcome: the window is destroyed
  // and the one opened before it becomes current again.
  int closing = Show(3, 3, 6, 20, WF_CLOSEBOX | WF_CLOSE);
  virt::Click(3, 3);
  EXPECT_EQ(NextBusyEvent(), EV_CLOSED);
  EXPECT_EQ(GetEvent(EV_CLOSED), closing);
  EXPECT_FALSE(WindowOpen(closing));
  EXPECT_EQ(CurrentWindow(), plain);

  // Without WF_CLOSE the same click reports EV_CLOSED too, but the window is just hidden and its
  // handle stays valid.
  int hiding = Show(3, 3, 6, 20, WF_CLOSEBOX);
  virt::Click(3, 3);
  EXPECT_EQ(NextBusyEvent(), EV_CLOSED);
  EXPECT_TRUE(WindowOpen(hiding));
  EXPECT_FALSE(WindowShown(hiding));
}

TEST_F(EventTest, ClickInsideALowerWindowRaisesIt) {
  int low = Show(3, 3, 8, 30, WF_CLICKRAISE);
  int high = Show(6, 20, 8, 30, WF_CLICKRAISE);
  // The lower window covers rows 3 to 10 and columns 3 to 32, the other starts at row 6, column
  // 20, so this cell belongs to the lower one alone.
  virt::Click(4, 5);
  EXPECT_EQ(NextBusyEvent(), EV_RAISED);
  EXPECT_EQ(GetEvent(EV_RAISED), low);
  EXPECT_EQ(WindowAtLevel(2), low);
  EXPECT_EQ(CurrentWindow(), low);
  SetModal(true);  // a modal dialog keeps other windows inert
  // Inside the other window only. While modal is set the click is swallowed, so the key comes
  // first and the stacking order is unchanged.
  virt::Click(12, 45);
  virt::Key('k');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  EXPECT_EQ(WindowAtLevel(2), low);
  (void)high;
}

TEST_F(EventTest, DraggingTheTopBorderMovesTheWindow) {
  int h = Show(5, 10, 8, 30, WF_CLICKRAISE | WF_MOVE);
  PrintAt(1, 1, WHITE_ON_BLUE, "content");
  // The window is gripped 5 columns right of its left edge and keeps that distance: the release at
  // (9, 25) puts the top at 9 and the left at 25 - 5 = 20.
  virt::Mouse(MouseAction::Press, MouseButton::Left, 5, 15);
  virt::Mouse(MouseAction::Move, MouseButton::Left, 7, 20);
  virt::Mouse(MouseAction::Move, MouseButton::Left, 9, 25);
  virt::Mouse(MouseAction::Release, MouseButton::Left, 9, 25);
  EXPECT_EQ(NextBusyEvent(), EV_MOVED);
  EXPECT_EQ(GetEvent(EV_MOVED), h);
  WindowInfo w = GetWindowInfo(h);
  EXPECT_EQ(w.top, 9);
  EXPECT_EQ(w.left, 20);
  // Row 1, column 1 of the content sits just inside the frame, so it is now at (10, 21), and its
  // old place at (6, 11) must be blank.
  EXPECT_EQ(virt::RowText(10, 21, 7), "content");
  EXPECT_EQ(virt::RowText(6, 11, 7), "       ");
}

TEST_F(EventTest, DragIsConfinedToTheScreen) {
  int h = Show(5, 10, 8, 30, WF_CLICKRAISE | WF_MOVE);
  virt::Mouse(MouseAction::Press, MouseButton::Left, 5, 15);
  // Unconfined, this would put the corner at (25, 75). An 8 by 30 window on a 25 by 80 screen can
  // go no further than row 25 - 8 + 1 = 18 and column 80 - 30 + 1 = 51.
  virt::Mouse(MouseAction::Release, MouseButton::Left, 25, 80);
  EXPECT_EQ(NextBusyEvent(), EV_MOVED);
  EXPECT_EQ(GetWindowInfo(h).top, 18);
  EXPECT_EQ(GetWindowInfo(h).left, 51);
}

TEST_F(EventTest, DraggingTheLowerRightCornerResizes) {
  int h = Show(5, 10, 8, 30, WF_CLICKRAISE | WF_RESIZE, 20);
  // The lower right corner of the frame: 5 + 8 - 1 = 12 and 10 + 30 - 1 = 39.
  virt::Mouse(MouseAction::Press, MouseButton::Left, 12, 39);
  virt::Mouse(MouseAction::Move, MouseButton::Left, 14, 35);
  virt::Mouse(MouseAction::Release, MouseButton::Left, 15, 30);
  EXPECT_EQ(NextBusyEvent(), EV_RESIZED);
  EXPECT_EQ(GetEvent(EV_RESIZED), h);
  WindowInfo w = GetWindowInfo(h);
  // Both edges count: rows 5 to 15 make 11 and columns 10 to 30 make 21. The release position
  // decides, not the last move.
  EXPECT_EQ(w.height, 11);
  EXPECT_EQ(w.width, 21);
  EXPECT_EQ(virt::RowText(15, 10, 21), "└───────────────────┘");
}

TEST_F(EventTest, ScrollBarClicksReportAndWithTheirFlagScroll) {
  int h = Show(2, 2, 10, 30, WF_CLICKRAISE | WF_VSCROLL | WF_AUTOSCROLL, 50);
  for (int r = 1; r <= 50; ++r) {
    SelectWindow(h);
    PrintAt(r, 1, WHITE_ON_BLUE, Label("row ", r));
  }
  virt::Click(10, 31);  // down arrow: row height - 1 of the right side
  EXPECT_EQ(NextBusyEvent(), EV_VSCROLL_DOWN);
  EXPECT_EQ(GetWindowInfo(h).scrollRow, 2);
  EXPECT_EQ(virt::RowText(3, 3, 5), "row 2");
  virt::Click(3, 31);  // up arrow
  EXPECT_EQ(NextBusyEvent(), EV_VSCROLL_UP);
  EXPECT_EQ(GetWindowInfo(h).scrollRow, 1);
  virt::Click(10 - 1, 31);  // last track cell: the thumb jumps there, scrolled to the end
  EXPECT_EQ(NextBusyEvent(), EV_VSCROLL_TRACK);
  WindowInfo w = GetWindowInfo(h);
  EXPECT_EQ(GetEvent(Q_VTHUMB), w.vThumb);
  // Integer division matters here: 5 * 41 = 205, 205 / 6 = 34, plus 1 gives row 35.
  EXPECT_EQ(w.scrollRow, (6 - 1) * 41 / 6 + 1);

  int plain = Show(14, 40, 8, 30, WF_CLICKRAISE | WF_VSCROLL, 40);
  virt::Click(20, 69);
  EXPECT_EQ(NextBusyEvent(), EV_VSCROLL_DOWN);
  // For scroll events the query by event code returns the thumb position, not a window handle as
  // it does for closing, raising or moving.
  EXPECT_EQ(GetEvent(EV_VSCROLL_DOWN), GetWindowInfo(plain).vThumb);
  EXPECT_EQ(GetWindowInfo(plain).scrollRow, 1);  // reported only
}

TEST_F(EventTest, ClockAndDateAreWrittenWhenTheyChange) {
  // Handle 0 places the clock directly on the screen, whereas the date below is given a window and
  // a position inside it.
  SetClockDisplay(0, 25, 71, MakeAttr(15, 1), 1);
  int h = Show(2, 2, 5, 20, 0);
  SetDateDisplay(h, 1, 2, WHITE_ON_BLUE, 1);
  int other = Show(10, 10, 5, 20, 0);
  GetEvent(0);
  EXPECT_EQ(virt::RowText(25, 71, 8), "10:30:00");
  EXPECT_EQ(virt::AttrAt(25, 71), MakeAttr(15, 1));
  EXPECT_EQ(CurrentWindow(), other);  // restored after writing the date
  ShowWindow(h);                      // the date went into its virtual screen
  EXPECT_EQ(virt::RowText(3, 4, 10), "06-15-2024");
  // The simulated time of day starts at 10:30:00, so 2.1 seconds later the clock must show
  // 10:30:02.
  virt::Wait(2100);
  virt::Key('k');
  NextBusyEvent();
  EXPECT_EQ(virt::RowText(25, 71, 8), "10:30:02");
  // Blanks over the clock act as a probe: a rewrite within the same second would bring the digits
  // back.
  PrintScreen(25, 71, 0x07, "        ");
  GetEvent(0);  // unchanged text is not written again
  EXPECT_EQ(virt::RowText(25, 71, 8), "        ");
}

// An idle program wakes only when something can change the screen: with the
// clock shown, once a second and right after the second changes; with nothing
// timed on the screen, not at all until input comes.
TEST_F(EventTest, IdleProgramWakesOnlyForTheClock) {
  // Raises the idle limit so that long stretches without input don't end in ScriptExhausted.
  virt::SetIdleLimitMs(1 << 30);
  SetClockDisplay(0, 25, 71, MakeAttr(15, 1), 1);
  GetEvent(0);
  const int before = virt::Flushes();  // every wait flushes first
  while (virt::NowMs() < 10000) GetEvent(0);
  // Ten seconds bring ten changes of the clock, and the bound leaves room for one more flush.
  EXPECT_LE(virt::Flushes() - before, 11) << "wake-ups in 10 s";
  EXPECT_EQ(virt::NowMs(), 10000) << "woken as the second changed";
  EXPECT_EQ(virt::RowText(25, 71, 8), "10:30:10");

  // A clock switched on between idle passes shows before the next wait.
  PrintScreen(25, 71, 0x07, "        ");
  SetClockDisplay(0, 25, 71, MakeAttr(15, 1), 1);
  // The next wait now throws, so the time found on the screen afterwards must have been written
  // before that wait began.
  virt::SetIdleLimitMs(0);  // stop in the next wait
  EXPECT_THROW(GetEvent(0), screen::ScriptExhausted);
  EXPECT_EQ(virt::RowText(25, 71, 8), "10:30:10");
  virt::SetIdleLimitMs(1 << 30);

  SetClockDisplay(0, 25, 71, MakeAttr(15, 1), 0);
  const int still = virt::Flushes();
  virt::Wait(30000);
  virt::Key('q');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  // Waking once a second would cost about 30 flushes here.
  EXPECT_LE(virt::Flushes() - still, 3) << "wake-ups in 30 s without a clock";
  // A pass's own timeout still ends its wait.
  SetEventTimeout(18);
  const long start = virt::NowMs();
  EXPECT_EQ(GetEvent(0), EV_IDLE);
  EXPECT_LE(virt::NowMs() - start, 1100);
}

TEST_F(EventTest, TimeoutInTicks) {
  SetEventTimeout(18);  // about a second
  EXPECT_EQ(GetEvent(0), EV_IDLE);
  // A tick is about 55 ms, so 18 of them last about 989 ms. With a timeout set, even the first
  // poll waits.
  EXPECT_GE(virt::NowMs(), 980);
  EXPECT_LE(virt::NowMs(), 1100);
}

TEST_F(EventTest, DelaySleeps) {
  Delay(120);
  EXPECT_EQ(virt::NowMs(), 120);
}

TEST_F(EventTest, ZoneHitTestsScanInOrder) {
  using detail::Zones;
  int dr, dc;
  detail::SetZone(Zones::UserB, 4, 2, 2, 10, 10);
  detail::SetZone(Zones::UserB, 9, 1, 1, 20, 20);
  // Both zones contain (5, 5), and the one set first answers although the other also matches. The
  // offsets are 5 - 2 = 3 each way.
  EXPECT_EQ(detail::HitTest(Zones::UserB, 5, 5, dr, dc), 4);
  EXPECT_EQ(dr, 3);
  EXPECT_EQ(dc, 3);
  EXPECT_EQ(detail::HitTest(Zones::UserB, 15, 5, dr, dc), 9);
  EXPECT_EQ(detail::HitTest(Zones::UserB, 21, 5, dr, dc), -1);
  // The stack table answers with the highest level first.
  Show(2, 2, 10, 20, 0);
  Show(4, 4, 10, 20, 0);
  // The second window starts at (4, 4) and lies on top, so level 2 answers with a row offset of 1.
  // Cell (2, 2) belongs to the first window alone.
  EXPECT_EQ(detail::HitTest(Zones::Stack, 5, 5, dr, dc), 2);
  EXPECT_EQ(dr, 1);
  EXPECT_EQ(detail::HitTest(Zones::Stack, 2, 2, dr, dc), 1);
}

TEST_F(EventTest, KeyRightAfterAnAltTapIsAnOrdinaryKey) {
  virt::AltTap();
  virt::Key('a');
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
  EXPECT_EQ(LastKey(), "a");
  virt::ExtKey(virt::F12);  // F12 with no menu bar is just a key
  EXPECT_EQ(NextBusyEvent(), EV_KEY);
}

TEST_F(EventTest, HotKeyWinsOverAFocusedField) {
  InitForms();
  std::array<std::uint8_t, 20> record{};
  OpenWindow(3, 3, 6, 30, WHITE_ON_BLUE, 1, 0, 0);
  int w = CurrentWindow();
  CreateField(1, 1, 1, 10, 0, WHITE_ON_BLUE, 0x70, 'N', 0, TYPE_TEXT);
  BindFormBuffer(w, record);
  // Gives the field the focus, so the 'a' goes into it and is still reported as EV_KEY, while F5
  // is taken as a hot key before the field can use it.
  GoToField(1);
  RegisterHotKey(63, std::string("\0\x3F", 2));
  virt::Key('a');
  virt::ExtKey(virt::F5);
  EXPECT_EQ(NextBusyEvent(), EV_KEY);  // typed into the field
  EXPECT_EQ(NextBusyEvent(), EV_HOTKEY);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 63);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 0);
  // The field is at row 1, column 1 inside a window whose frame starts at (3, 3), which makes (4,
  // 4) on the screen.
  EXPECT_EQ(virt::RowText(4, 4, 1), "a");
  CloseWindow(w);
}

// With the shipped menu bar: Alt keys that are hot keys leave the bar as it
// was; Alt+letter and the F12 stand-in for an Alt tap reach the menu engine.
class EventWithMenus : public EventTest {
 protected:
  // A fatal assertion here makes the framework skip the test body, so no test runs with menus that
  // failed to load.
  void SetUp() override {
    EventTest::SetUp();
    std::string file = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    ASSERT_EQ(LoadMenus(file, 1, 0), 0);
    ASSERT_EQ(LoadMenuColours(file, 1), 0);
    EnableMenuBar();
  }
  // Takes the colours of the whole top row. A highlighted title shows up as a change of
  // attributes, so comparing two snapshots tells whether the bar is idle.
  std::vector<Attr> BarAttrs() {
    std::vector<Attr> attrs;
    for (int c = 1; c <= 80; ++c) attrs.push_back(virt::AttrAt(1, c));
    return attrs;
  }
};

TEST_F(EventWithMenus, AltHotKeyLeavesTheBarIdle) {
  RegisterHotKey(50, std::string("\0\x32", 2));
  // Must be taken before the Alt key is sent, as it is the reference for the bar being left alone.
  std::vector<Attr> idle = BarAttrs();
  virt::Alt('m');
  EXPECT_EQ(NextBusyEvent(), EV_HOTKEY);
  EXPECT_EQ(GetEvent(Q_HOTKEY), 50);
  EXPECT_EQ(BarAttrs(), idle);
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(EventWithMenus, AltLetterAndF12ReachTheMenuBar) {
  std::vector<Attr> idle = BarAttrs();
  // The letter is read from the loaded menu, so the test doesn't depend on the wording of the
  // resource file.
  char letter = GetMenuEntry(1, 0).HotLetter;
  virt::Alt(letter);
  GetEvent(0);
  EXPECT_EQ(StackDepth(), 1);  // the pull-down
  // Two Escapes bring the menu from an open pull-down back to the idle bar, which the empty stack
  // and the restored colours confirm.
  virt::Key(virt::ESC);
  virt::Key(virt::ESC);
  while (virt::Pending() > 0) GetEvent(0);
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(BarAttrs(), idle);
  virt::ExtKey(virt::F12);
  GetEvent(0);
  EXPECT_NE(BarAttrs(), idle);  // keyboard mode: a title is highlighted
}
