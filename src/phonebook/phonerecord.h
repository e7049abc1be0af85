// One contact of the telephone directory "DBFV3.OVL": 183 bytes,
// little-endian, no padding. The file is these records back to back with no
// header: entry n (from 1) lies at (n - 1) * 183 and the count is the file
// length / 183, a partial record at the end not counting.
//
// Text fields are fixed width, blank padded, code page 437; a zero byte reads
// as a blank (a new entry starts as 183 zero bytes). The contact form edits
// the bytes in place at the offsets below, so the command keeps a PhoneBytes
// buffer and decodes it where it needs the fields by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tui/tui_bytes.h"

namespace phonebook {

constexpr int PHONE_RECORD_SIZE = 183;
using PhoneBytes = std::array<std::uint8_t, PHONE_RECORD_SIZE>;

enum class PhoneField : std::uint8_t {
  PhoneName,
  PhoneAddress,
  PhoneCity,
  PhoneState,
  PhoneZip,
  HomePhone,
  WorkPhone,
  PhoneComments,
  FormAction
};
constexpr int PHONE_FIELD_COUNT = 9;

// The layout, indexed by PhoneField.
constexpr std::array<tui::RecordField, PHONE_FIELD_COUNT> PHONE_FIELDS{{
    {"PhoneName", 0, 25, tui::FieldKind::Text},
    {"PhoneAddress", 25, 35, tui::FieldKind::Text},
    {"PhoneCity", 60, 25, tui::FieldKind::Text},
    {"PhoneState", 85, 2, tui::FieldKind::Text},
    {"PhoneZip", 87, 10, tui::FieldKind::Text},
    {"HomePhone", 97, 12, tui::FieldKind::Text},
    {"WorkPhone", 109, 12, tui::FieldKind::Text},
    {"PhoneComments", 121, 60, tui::FieldKind::Text},
    {"FormAction", 181, 2, tui::FieldKind::Int16},
}};

constexpr const tui::RecordField& FieldOf(PhoneField f) { return PHONE_FIELDS[std::size_t(f)]; }

// The value of the contact form's four push buttons, kept with the record:
// pressing the k-th button makes it -k. A saved entry holds ACTION_SAVE.
constexpr std::int16_t ACTION_NONE = 0;
constexpr std::int16_t ACTION_SAVE = -1;
constexpr std::int16_t ACTION_DELETE = -2;
constexpr std::int16_t ACTION_QUIT = -3;
constexpr std::int16_t ACTION_HELP = -4;

// The sort key: name, address, city, state and zip taken together as one text.
constexpr int SORT_KEY_OFFSET = 0;
constexpr int SORT_KEY_LENGTH = 97;

struct PhoneRecord {
  // Each text at its field's full width once decoded; Encode pads or cuts.
  std::string PhoneName;
  std::string PhoneAddress;
  std::string PhoneCity;
  std::string PhoneState;
  std::string PhoneZip;
  std::string HomePhone;
  std::string WorkPhone;
  std::string PhoneComments;
  std::int16_t FormAction = ACTION_NONE;

  bool operator==(const PhoneRecord&) const = default;
};

void EncodePhoneRecord(const PhoneRecord& rec, std::uint8_t* out);
PhoneRecord DecodePhoneRecord(const std::uint8_t* in);

// One text field of an encoded record, at its full width.
std::string FieldText(const std::uint8_t* rec, PhoneField f);

std::int16_t GetFormAction(const PhoneBytes& rec);
void SetFormAction(PhoneBytes& rec, std::int16_t action);

}  // namespace phonebook
