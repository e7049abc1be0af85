// creelbox-solunar's command line over any arguments and any location list:
// the input is the arguments, each ended by a zero byte; after an empty one
// the rest is the location list (its zone table names a zone, none or a
// wrong one for its places in turn). The command ends 0, 1 or 2, says what
// is wrong on its error stream without a control character of the
// arguments, and what it writes is well formed: --json one JSON value,
// --ics an iCalendar file of CRLF lines of at most 75 octets without a
// control character. --days asks at most 3 days, so each input runs fast.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/appstate.h"
#include "app/tables.h"
#include "astro/location.h"
#include "astro/placezone.h"
#include "astro/solunar.h"
#include "fuzz_json.h"
#include "fuzz_util.h"

namespace {

app::AppState files;

// A --days value from 4 on asks for 1 to 3 days instead; other values (bad
// ones too) stay as they are.
void FewDays(std::string& value) {
  int days = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), days);
  if (ec == std::errc() && end == value.data() + value.size() && days > 3 &&
      days <= astro::SOLUNAR_MAX_DAYS)
    value = std::to_string(days % 3 + 1);
}

std::vector<std::string> Arguments(std::string_view& bytes) {
  std::vector<std::string> args;
  for (;;) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos || end == 0) {
      if (end == 0) bytes.remove_prefix(1);
      if (end == std::string_view::npos && !bytes.empty()) {
        args.emplace_back(bytes);
        bytes = {};
      }
      return args;
    }
    args.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    if (args.size() >= 2 && args[args.size() - 2] == "--days") FewDays(args.back());
    if (args.back().rfind("--days=", 0) == 0) {
      std::string value = args.back().substr(7);
      FewDays(value);
      args.back() = "--days=" + value;
    }
  }
}

// The zone table for a list: each place's name and state with, in turn, a
// zone, none, a name the tz database does not know, and a zone again.
std::string ZoneTable(std::string_view list) {
  const char* zones[] = {"America/Chicago", "", "Nowhere/Bogus", "Pacific/Honolulu"};
  std::string table;
  const std::vector<std::string> places = astro::ParseLocationList(list);
  for (std::size_t i = 0; i < places.size(); ++i) {
    std::string key = places[i].substr(0, astro::PLACE_KEY_WIDTH);
    key.resize(astro::PLACE_KEY_WIDTH, ' ');
    table += key + zones[i % 4] + "\r\n";
  }
  return table;
}

bool HasControl(std::string_view text, std::string_view allowed) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F) &&
        allowed.find(c) == std::string_view::npos)
      return true;
  return false;
}

void CheckCalendar(std::string_view ics) {
  if (ics.substr(0, 17) != "BEGIN:VCALENDAR\r\n") FUZZ_FAIL();
  if (ics.size() < 15 || ics.substr(ics.size() - 15) != "END:VCALENDAR\r\n") FUZZ_FAIL();
  while (!ics.empty()) {
    const std::size_t end = ics.find("\r\n");
    if (end == std::string_view::npos) FUZZ_FAIL();
    const std::string_view line = ics.substr(0, end);
    if (line.size() > 75 || HasControl(line, "\t")) FUZZ_FAIL();
    // A content line names its property; a folded one goes on after a blank.
    if (line.empty() || (line[0] != ' ' && line.find_first_of(":;") == std::string_view::npos))
      FUZZ_FAIL();
    ics.remove_prefix(end + 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string why;
  if (!app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", files, why))
    std::abort();
  const std::string dir = fuzz::ScratchDir("solunar");
  files.LocationFile = dir + "/DBFV2.OVL";
  files.ZoneFile = dir + "/DBFV2.TZ";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = Arguments(bytes);
  fuzz::WriteBytes(files.LocationFile, bytes);
  fuzz::WriteBytes(files.ZoneFile, ZoneTable(bytes));

  std::ostringstream out, err;
  const int status = astro::SolunarCommand(args, "06-21-1990", files, out, err, 646000000);
  const std::string said = err.str(), wrote = out.str();
  if (status < 0 || status > 2) FUZZ_FAIL();
  if (HasControl(said, "\n")) FUZZ_FAIL();
  if (status != 0) {
    if (said.rfind("creelbox-solunar: ", 0) != 0 || !wrote.empty()) FUZZ_FAIL();
    return 0;
  }
  if (!said.empty() || wrote.empty()) FUZZ_FAIL();
  if (wrote[0] == '[') {
    if (!fuzz::JsonReader(wrote).Whole()) FUZZ_FAIL();
  } else if (wrote.rfind("BEGIN:", 0) == 0) {
    CheckCalendar(wrote);
  }
  return 0;
}
