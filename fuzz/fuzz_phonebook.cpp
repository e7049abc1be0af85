// Feeds arbitrary bytes to the telephone directory's reader as a directory
// file: the entries decoded and every list line of every view built must stay
// inside the bytes read and be exactly the list's width, whatever the file
// holds (a length that is not a multiple of an entry, control bytes, zero
// bytes). The list screen over the same bytes is fuzz_phonebook_screen.
#include <cstddef>
#include <cstdint>

#include "phonebook/phonefile.h"
#include "phonebook/phonelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  long number = 0;
  for (const auto& entry : phonebook::ParseDirectory(data, size)) {
    phonebook::PhoneBytes bytes{};
    phonebook::EncodePhoneRecord(entry, bytes.data());
    if (phonebook::DecodePhoneRecord(bytes.data()) != entry) __builtin_trap();
    for (int view = 0; view < phonebook::LIST_VIEWS; ++view)
      if (phonebook::ListLine(++number, bytes.data(), view).size() !=
          std::size_t(phonebook::LIST_WIDTH))
        __builtin_trap();
  }
  return 0;
}
