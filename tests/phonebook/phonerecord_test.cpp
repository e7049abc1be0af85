// The directory entry's byte layout and the reader of whole directories.
#include "phonebook/phonerecord.h"

#include <gtest/gtest.h>

#include <string>

#include "phonebook/phonefile.h"

namespace {

using namespace phonebook;

// The state, zip and both phone numbers fill their fields exactly (2, 10 and 12 characters); the
// name, address, city and comments are shorter, so blank filling shows up in those four alone.
PhoneRecord Sample() {
  PhoneRecord r;
  r.PhoneName = "Hank's Bait & Tackle";
  r.PhoneAddress = "12 Shoreline Drive";
  r.PhoneCity = "Lake Fork";
  r.PhoneState = "TX";
  r.PhoneZip = "75440-1234";
  r.HomePhone = "903-555-0101";
  r.WorkPhone = "903-555-0199";
  r.PhoneComments = "Guide trips from March; ask for Hank";
  r.FormAction = ACTION_SAVE;
  return r;
}

// A text longer than width would be cut here, so callers pass texts that fit.
std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

TEST(PhoneRecord, RoundTripsAtTheOffsetsOfTheLayout) {
  PhoneBytes bytes{};
  EncodePhoneRecord(Sample(), bytes.data());
  auto text = [&](int offset, int width) {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, std::size_t(width));
  };
  // The layout table itself: fields back to back, 183 bytes in all.
  int next = 0;
  // next carries the end of the previous field, so a gap or an overlap is reported under the name
  // of the field where it starts.
  for (const auto& f : PHONE_FIELDS) {
    EXPECT_EQ(f.offset, next) << f.name;
    next = f.offset + f.width;
  }
  EXPECT_EQ(next, PHONE_RECORD_SIZE);
  EXPECT_EQ(text(0, 25), Padded("Hank's Bait & Tackle", 25));
  EXPECT_EQ(text(25, 35), Padded("12 Shoreline Drive", 35));
  EXPECT_EQ(text(60, 25), Padded("Lake Fork", 25));
  EXPECT_EQ(text(85, 2), "TX");
  EXPECT_EQ(text(87, 10), "75440-1234");
  EXPECT_EQ(text(97, 12), "903-555-0101");
  EXPECT_EQ(text(109, 12), "903-555-0199");
  EXPECT_EQ(text(121, 60), Padded("Guide trips from March; ask for Hank", 60));
  EXPECT_EQ(bytes[181], 0xFF);  // -1, little-endian
  EXPECT_EQ(bytes[182], 0xFF);

  PhoneRecord back = DecodePhoneRecord(bytes.data());
  // Decoding keeps the blanks that fill a field, so the four short texts must be padded before the
  // records can compare equal.
  PhoneRecord expected = Sample();
  expected.PhoneName = Padded(expected.PhoneName, 25);
  expected.PhoneAddress = Padded(expected.PhoneAddress, 35);
  expected.PhoneCity = Padded(expected.PhoneCity, 25);
  expected.PhoneComments = Padded(expected.PhoneComments, 60);
  EXPECT_EQ(back, expected);
}

TEST(PhoneRecord, ZeroBytesReadAsBlanksAndLongTextIsCut) {
  PhoneBytes bytes{};
  PhoneRecord blank = DecodePhoneRecord(bytes.data());
  EXPECT_EQ(blank.PhoneName, std::string(25, ' '));
  EXPECT_EQ(blank.FormAction, ACTION_NONE);
  PhoneRecord r;
  r.PhoneState = "Texas";
  // Encoding writes the empty fields too: the zip becomes ten blanks where the buffer held zero
  // bytes.
  EncodePhoneRecord(r, bytes.data());
  EXPECT_EQ(FieldText(bytes.data(), PhoneField::PhoneState), "Te");
  EXPECT_EQ(FieldText(bytes.data(), PhoneField::PhoneZip), std::string(10, ' '));
}

TEST(PhoneDirectoryBytes, CountsWholeEntriesOnly) {
  // That is 2 * 183 + 100 = 466 bytes; the last 100 do not make an entry and are ignored.
  std::vector<std::uint8_t> bytes(2 * PHONE_RECORD_SIZE + 100, 'x');
  EncodePhoneRecord(Sample(), bytes.data() + PHONE_RECORD_SIZE);
  auto entries = ParseDirectory(bytes.data(), bytes.size());
  ASSERT_EQ(entries.size(), 2u);
  // The first entry is raw filler, which shows that the reader takes the bytes as they are.
  EXPECT_EQ(entries[0].PhoneName, std::string(25, 'x'));
  EXPECT_EQ(entries[1].PhoneCity, Padded("Lake Fork", 25));
  EXPECT_TRUE(ParseDirectory(bytes.data(), PHONE_RECORD_SIZE - 1).empty());
}

}  // namespace
