// Find trips over any log and any conditions: the bytes give up to six
// conditions (field, test, value and To texts of any bytes), the rest is
// the log. The pass must not fault, must keep ascending places of complete
// records only, and every text test must agree with the plain reading of
// the same test (the field's text grouped as What worked groups it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/triprecord.h"
#include "records/tripfilter.h"
#include "records/whatworked.h"

namespace {

std::string logPath;

// Takes the next piece of the input: a length byte and that many bytes.
std::string Piece(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return {};
  std::size_t n = std::min<std::size_t>(data[0] % 32, size - 1);
  std::string s(reinterpret_cast<const char*>(data + 1), n);
  data += n + 1;
  size -= n + 1;
  return s;
}

bool PlainMatch(const records::PreparedCondition& c, const std::uint8_t* rec) {
  const app::TripFieldInfo& info = app::FieldInfo(c.Field);
  std::string text = records::GroupKey(
      std::string_view(reinterpret_cast<const char*>(rec + info.Offset), std::size_t(info.Width)));
  switch (c.Test) {
    case records::FilterTest::Equals:
      return text == c.Key;
    case records::FilterTest::StartsWith:
      return text.starts_with(c.Key);
    default:
      return text.find(c.Key) != std::string::npos;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  dir += "/creelbox-fuzz-findtrips-XXXXXX";
  if (!mkdtemp(dir.data())) std::abort();
  logPath = dir + "/LOG.DBF";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::vector<records::FilterCondition> conditions(data[0] % 8);  // 7: one too many
  ++data, --size;
  for (records::FilterCondition& c : conditions) {
    if (size < 2) break;
    c.Field = app::TripField(data[0] % 30);  // 28 and 29: no such field
    c.Test = records::FilterTest(data[1] % 6);
    data += 2, size -= 2;
    c.Value = Piece(data, size);
    c.To = Piece(data, size);
  }
  {
    std::FILE* f = std::fopen(logPath.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  records::PreparedFilter filter;
  std::string message;
  if (!records::PrepareFilter(conditions, filter, message)) {
    if (message.empty() || !filter.Conditions.empty()) __builtin_trap();
    return 0;
  }
  records::FoundTrips found = records::FindTrips(logPath, filter);
  const std::size_t records = size / app::TRIP_RECORD_SIZE;
  if (found.ReadError || found.Total != std::int64_t(records)) __builtin_trap();
  for (std::size_t i = 0; i < found.Places.size(); ++i)
    if (found.Places[i] >= records || (i > 0 && found.Places[i] <= found.Places[i - 1]))
      __builtin_trap();
  std::size_t next = 0;
  for (std::size_t r = 0; r < records; ++r) {
    const std::uint8_t* rec = data + r * app::TRIP_RECORD_SIZE;
    bool plain = true;
    for (const records::PreparedCondition& c : filter.Conditions) {
      bool text = c.Test == records::FilterTest::Contains ||
                  c.Test == records::FilterTest::Equals ||
                  c.Test == records::FilterTest::StartsWith;
      plain = plain && (text ? PlainMatch(c, rec) : records::TripMatches({{c}}, rec));
    }
    bool listed = next < found.Places.size() && found.Places[next] == r;
    if (listed) ++next;
    if (plain != listed || plain != records::TripMatches(filter, rec)) __builtin_trap();
  }
  return 0;
}
