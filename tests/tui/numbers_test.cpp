#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tui/tui.h"

namespace {

TEST(NumberText, Integers) {
  EXPECT_EQ(tui::NumberText(0), " 0");
  EXPECT_EQ(tui::NumberText(12), " 12");
  EXPECT_EQ(tui::NumberText(-4), "-4");
  EXPECT_EQ(tui::NumberText(32767), " 32767");
  EXPECT_EQ(tui::NumberText(-32768), "-32768");
}

TEST(NumberText, SinglePrecision) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {4.0f, " 4"},
      {0.75f, " .75"},
      {-0.75f, "-.75"},
      {7.0f / 3.0f, " 2.333333"},
      {2.999f, " 2.999"},
      {15.5f, " 15.5"},
      {-1.25f, "-1.25"},
      {0.1f, " .1"},
      {0.05f, " .05"},
      {1234567.0f, " 1234567"},
      {1234567.8f, " 1234568"},  // rounded to seven digits
      {9999999.0f, " 9999999"},
      {123.4567f, " 123.4567"},
      {1.0f / 3.0f, " .3333333"},
      {100.0f, " 100"},
      {0.001f, " .001"},
      {12345678.0f, " 1.234568E+07"},
      {-50000000.0f, "-5E+07"},
      {1.5e-9f, " 1.5E-09"},
  };
  for (const auto& c : cases) EXPECT_EQ(tui::NumberText(c.value), c.text) << c.value;
}

TEST(PictureFormat, OneValueTable) {
  struct Case {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      // right-aligned, padded on the left
      {12, "###", " 12"},
      {0, "###", "  0"},
      {5, "#####", "    5"},
      // rounding to the field's decimals
      {7.26, "##.#", " 7.3"},
      {7.25, "##.#", " 7.3"},  // half away from zero
      {7.24, "##.#", " 7.2"},
      {2.675, "#.##", "2.68"},
      {0, "##.##", " 0.00"},
      {29.92, "##.##", "29.92"},
      {12.5, "###", " 13"},
      {-12.5, "###", "-13"},
      {double(7.26f), "##.#", " 7.3"},  // a single widened to double
      // zero before the point only where the field has a digit position
      {0.5, "#.##", "0.50"},
      {0.5, ".##", ".50"},
      {0.004, "#.##", "0.00"},
      // the minus sign takes a position
      {-5, "###", " -5"},
      {-12, "###", "-12"},
      {-0.5, "#.##", "-.50"},  // no room for the zero and the sign
      {-0.5, "##.##", "-0.50"},
      {-0.001, "#.##", "0.00"},  // rounds to zero: no sign
      // overflow: the whole value with "%" in front
      {1234, "###", "%1234"},
      {-123, "###", "%-123"},
      {99.96, "##.#", "%100.0"},
      {1000, "##.##", "%1000.00"},
      // text around the field stands as it is
      {45, " Water Temp: ### F", " Water Temp:  45 F"},
      {3, "Rec: ### of ###", "Rec:   3 of "},  // stops at a field without a value
      {12, "Ft.", "Ft."},                      // a point without a digit position is text
      {12, "##.", "12."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tui::FormatNumber(c.picture, c.value), c.text)
        << c.value << " in \"" << c.picture << "\"";
}

TEST(PictureFormat, SeveralValuesAndTextFields) {
  EXPECT_EQ(tui::FormatPicture("Rec: ### of ###", {3, 3}), "Rec:   3 of   3");
  EXPECT_EQ(tui::FormatPicture("  Depth: ### Ft!", {12, "."}), "  Depth:  12 Ft.");
  EXPECT_EQ(tui::FormatPicture(" Size: ##.## in!  ", {12.5, "."}), " Size: 12.50 in.  ");
  EXPECT_EQ(tui::FormatPicture(" Water Temp: ### F   Water Ph: ##.#  Conditions: ", {1234, 7.26}),
            " Water Temp: %1234 F   Water Ph:  7.3  Conditions: ");
  EXPECT_EQ(tui::FormatPicture("!", {"Yes"}), "Y");
  EXPECT_EQ(tui::FormatPicture("[##]", {1, 2}), "[ 1][ 2]");  // the picture starts again
  EXPECT_EQ(tui::FormatPicture("no field", {1, 2}), "no field");
  EXPECT_EQ(tui::FormatPicture("###", {"abc"}), "%abc");  // a text where a number belongs
  EXPECT_EQ(tui::FormatNumber("###", std::numeric_limits<double>::infinity()), "%Inf");
}

// Large values and long fields keep their digits: the rounding of decimal
// halves never adds to a whole number, and no field is too long to print.
TEST(PictureFormat, LargeValuesAndLongFields) {
  EXPECT_EQ(tui::FormatNumber("################", 1e15), "1000000000000000");
  EXPECT_EQ(tui::FormatNumber("##########.######", 2e9), "2000000000.000000");
  EXPECT_EQ(tui::FormatNumber("##########.##", -2147483648.0), "%-2147483648.00");
  EXPECT_EQ(tui::FormatNumber("#." + std::string(300, '#'), 1.5), "1.5" + std::string(299, '0'));
  const std::string huge = tui::FormatNumber("#.##", 1e300);
  EXPECT_EQ(huge, "%1" + std::string(300, '0') + ".00");
}

}  // namespace
