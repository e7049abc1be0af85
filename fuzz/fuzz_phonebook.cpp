// Feeds arbitrary bytes to the telephone directory's reader as a directory
// file: the entries decoded, every list line of every view built, and the
// list screen paged through all its column sets must stay inside the bytes
// read and inside the window, whatever the file holds (a length that is not
// a multiple of an entry, control bytes, zero bytes).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "phonebook/phonebook.h"
#include "phonebook/phonefile.h"
#include "phonebook/phonelist.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/creelbox-fuzz-phone-" + std::to_string(getpid());
  namespace virt = tui::virt;
  virt::Reset();
  tui::InitWindowTables();
  tui::InitWindowManager();

  long number = 0;
  for (const auto& entry : phonebook::ParseDirectory(data, size)) {
    phonebook::PhoneBytes bytes{};
    phonebook::EncodePhoneRecord(entry, bytes.data());
    for (int view = 0; view < phonebook::LIST_VIEWS; ++view)
      if (phonebook::ListLine(++number, bytes.data(), view).size() !=
          std::size_t(phonebook::LIST_WIDTH))
        __builtin_trap();
  }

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
