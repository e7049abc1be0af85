// Text from outside on its way in and out: UTF-8 typed into the desktop
// window or read from another program becomes code page 437
// (cp437::FromUtf8), and text from outside goes to the terminal or standard
// error through TerminalSafeText, a printout to a print queue through
// PrintoutUtf8.
//
// Code page 437 text read back from its UTF-8 form is itself (the two
// blanks, 0 and 255, come back as the space they show); FromUtf8 never
// makes more bytes than it read; the terminal's text has no control
// character (C0, DEL or C1) and no broken UTF-8 sequence, and text that has
// neither passes unchanged; a printout's text is whole UTF-8 sequences with
// no control but CR, LF, form feed and tab.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_util.h"
#include "tui/cp437.h"
#include "tui/screen.h"
#include "tui/screen_term_printer.h"

namespace {

// The length of the UTF-8 sequence at s[i] as a terminal takes it (lead
// byte and continuation bytes), 0 when broken.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const auto b = std::uint8_t(s[i]);
  const std::size_t len = b < 0x80                ? 1
                          : b >= 0xC2 && b < 0xE0 ? 2
                          : b >= 0xE0 && b < 0xF0 ? 3
                          : b >= 0xF0 && b < 0xF5 ? 4
                                                  : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((std::uint8_t(s[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

// Whole sequences only, no control character but those `allowed`.
bool Clean(std::string_view s, std::string_view allowed) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = SequenceAt(s, i);
    if (len == 0) return false;
    const auto b = std::uint8_t(s[i]);
    if (len == 1 && (b < 0x20 || b == 0x7F) && allowed.find(char(b)) == std::string_view::npos)
      return false;
    if (len == 2 && b == 0xC2 && std::uint8_t(s[i + 1]) < 0xA0) return false;  // C1
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string blanked(bytes);
  for (char& c : blanked)
    if (c == '\0' || c == '\xFF') c = ' ';
  if (tui::cp437::FromUtf8(tui::cp437::ToUtf8(bytes)) != blanked) FUZZ_FAIL();
  if (tui::cp437::FromUtf8(bytes).size() > bytes.size()) FUZZ_FAIL();

  const std::string shown = tui::screen::TerminalSafeText(bytes);
  if (!Clean(shown, "")) FUZZ_FAIL();
  if (Clean(bytes, "") && shown != bytes) FUZZ_FAIL();

  if (!Clean(tui::term::PrintoutUtf8(bytes), "\r\n\f\t")) FUZZ_FAIL();
  return 0;
}
