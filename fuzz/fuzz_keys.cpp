// Feeds arbitrary terminal input to the key decoder, whole and in chunks as
// a terminal delivers it: the decoder must stay inside the bytes, and the
// keys must not depend on where the reads happened to split the stream.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/screen_keys.h"

namespace {

std::vector<tui::keys::Input> DecodeInChunks(std::string_view bytes, std::size_t chunk) {
  std::vector<tui::keys::Input> out;
  std::string pending;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    pending.append(bytes.substr(at, chunk));
    std::size_t used = tui::keys::Decode(pending, false, out);
    if (used > pending.size()) __builtin_trap();
    pending.erase(0, used);
  }
  tui::keys::Decode(pending, true, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t chunk = 1 + data[0] % 16;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<tui::keys::Input> whole;
  std::size_t used = tui::keys::Decode(bytes, true, whole);
  if (used != bytes.size()) __builtin_trap();  // a complete stream is used up
  std::vector<tui::keys::Input> chunked = DecodeInChunks(bytes, chunk);
  if (chunked != whole) __builtin_trap();
  return 0;
}
