/*
 * Converts contacts between the 183 bytes of the file and named members. Positions and widths come
 * from PHONE_FIELDS through FieldOf, so both directions follow one layout, and the buffers passed
 * in must hold a complete record since no length is checked.
 */
#include "phonebook/phonerecord.h"

namespace phonebook {
namespace {

// The text members in field order, beside the layout table.
using TextMember = std::string PhoneRecord::*;
// Encode and decode both walk this table, so a text field left out here would be lost in each
// direction.
constexpr std::array<std::pair<PhoneField, TextMember>, 8> TEXT_MEMBERS{{
    {PhoneField::PhoneName, &PhoneRecord::PhoneName},
    {PhoneField::PhoneAddress, &PhoneRecord::PhoneAddress},
    {PhoneField::PhoneCity, &PhoneRecord::PhoneCity},
    {PhoneField::PhoneState, &PhoneRecord::PhoneState},
    {PhoneField::PhoneZip, &PhoneRecord::PhoneZip},
    {PhoneField::HomePhone, &PhoneRecord::HomePhone},
    {PhoneField::WorkPhone, &PhoneRecord::WorkPhone},
    {PhoneField::PhoneComments, &PhoneRecord::PhoneComments},
}};

}  // namespace

void EncodePhoneRecord(const PhoneRecord& rec, std::uint8_t* out) {
  for (const auto& [field, member] : TEXT_MEMBERS) {
    const tui::RecordField& f = FieldOf(field);
    tui::PutText(out + f.offset, std::size_t(f.width), rec.*member);
  }
  // The number fills bytes 181 and 182, low byte first: ACTION_SAVE, -1, becomes FF FF.
  tui::PutInt16LE(out + FieldOf(PhoneField::FormAction).offset, rec.FormAction);
}

PhoneRecord DecodePhoneRecord(const std::uint8_t* in) {
  PhoneRecord rec;
  for (const auto& [field, member] : TEXT_MEMBERS) rec.*member = FieldText(in, field);
  rec.FormAction = tui::GetInt16LE(in + FieldOf(PhoneField::FormAction).offset);
  return rec;
}

// The state, for example, is the 2 bytes from offset 85.
std::string FieldText(const std::uint8_t* rec, PhoneField f) {
  const tui::RecordField& field = FieldOf(f);
  return tui::GetText(rec + field.offset, std::size_t(field.width));
}

std::int16_t GetFormAction(const PhoneBytes& rec) {
  return tui::GetInt16LE(rec.data() + FieldOf(PhoneField::FormAction).offset);
}

void SetFormAction(PhoneBytes& rec, std::int16_t action) {
  tui::PutInt16LE(rec.data() + FieldOf(PhoneField::FormAction).offset, action);
}

}  // namespace phonebook
