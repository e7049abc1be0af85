/*
 * Checks which toolkit calls make a sound, using the bells and tones the virtual screen records.
 */
#include <gtest/gtest.h>

#include "support/screen_test.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

class Sounds : public testing_support::ScreenTest {};

TEST_F(Sounds, BeepAndTonesReachTheSpeaker) {
  tui::Beep();
  tui::Tone(999, 55);
  tui::Tone(0, 55);   // no frequency: silence
  tui::Tone(440, 0);  // no time: silence
  EXPECT_EQ(tui::virt::Bells(), 1);
  // Stops the test here if the list is empty, before its first element is read.
  ASSERT_EQ(tui::virt::Tones().size(), 1u);
  EXPECT_EQ(tui::virt::Tones()[0].hz, 999);
  EXPECT_EQ(tui::virt::Tones()[0].ms, 55);
}

TEST_F(Sounds, WindowsOpenAndCloseSilently) {
  tui::OpenWindow(5, 5, 10, 30, 0x1F, 2, 2, 1);
  tui::PopupCalendar(4, 22, 6, 15, 2024, 0x1F, 2, 1, 0);
  // One close for the calendar and one for the window under it.
  tui::CloseTopWindow();
  tui::CloseTopWindow();
  EXPECT_EQ(tui::virt::Bells(), 0);
  EXPECT_TRUE(tui::virt::Tones().empty());
}

}  // namespace
