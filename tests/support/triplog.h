// Small trip logs for tests: a record from a list of field values, and a log
// file written from records.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/triprecord.h"

namespace testing_support {

using TripValue = std::variant<double, std::string>;

// A record of zero bytes with blank comments and the given fields set, each
// through the accessor of its type.
inline app::TripRecord MakeTrip(
    std::initializer_list<std::pair<app::TripField, TripValue>> fields) {
  app::TripRecord rec;
  rec.SetComments("");
  for (const auto& [field, value] : fields) {
    switch (app::FieldInfo(field).Type) {
      case app::FieldType::Text:
        rec.SetText(field, std::get<std::string>(value));
        break;
      case app::FieldType::Int16:
        rec.SetInt(field, std::int16_t(std::get<double>(value)));
        break;
      case app::FieldType::Single:
        rec.SetSingle(field, float(std::get<double>(value)));
        break;
      case app::FieldType::Double:
        rec.SetDouble(field, std::get<double>(value));
        break;
    }
  }
  return rec;
}

inline void WriteLog(const std::filesystem::path& path, const std::vector<app::TripRecord>& trips) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& t : trips)
    out.write(reinterpret_cast<const char*>(t.Bytes.data()), std::streamsize(t.Bytes.size()));
}

}  // namespace testing_support
