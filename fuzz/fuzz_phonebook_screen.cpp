// The telephone directory's list screen over arbitrary directory bytes: the
// file written, the list opened and paged through all its column sets on the
// virtual screen, which must stay inside the bytes read and inside the
// window. Slower than the reader alone (fuzz_phonebook): a file and a screen
// per input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "phonebook/phonebook.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/creelbox-fuzz-phone-" + std::to_string(getpid());
  namespace virt = tui::virt;
  virt::Reset();
  tui::InitWindowTables();
  tui::InitWindowManager();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (std::uint8_t key : {virt::END, virt::PGUP, virt::RIGHT, virt::RIGHT, virt::RIGHT, virt::DOWN,
                           virt::HOME, virt::LEFT})
    virt::ExtKey(key);
  virt::Key(virt::ESC);
  virt::Key(virt::ENTER);  // the answer to the message of an empty directory
  try {
    phonebook::ListPhoneBook(path);
  } catch (const tui::screen::ScriptExhausted&) {
  }
  std::remove(path.c_str());
  return 0;
}
