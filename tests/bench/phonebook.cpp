// Cost of the telephone directory with 5,000 contacts under the virtual
// screen: the list opened on its first page and left, the list paged through
// with PgDn, beside reading the same file with plain read() as cat does;
// the sort by name beside copying the file; and the bytes the terminal
// backend sends when the list turns one page.
//   build-tests/bin/bench_phonebook
#include "phonebook/phonebook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "measure.h"
#include "phonebook/phonerecord.h"
#include "terminal_bytes.h"
#include "tui/screen.h"
#include "tui/screen_term_output.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace fs = std::filesystem;
namespace screen = tui::screen;
namespace virt = tui::virt;
constexpr int CONTACTS = 5000;
constexpr int PAGES = 100;

void Fresh() { virt::ResetToolkit(); }

// Contacts in no particular order, every field filled.
std::vector<std::uint8_t> Directory(int n) {
  std::vector<std::uint8_t> bytes(std::size_t(n) * phonebook::PHONE_RECORD_SIZE);
  for (int i = 0; i < n; ++i) {
    phonebook::PhoneRecord r;
    const int k = (i * 7919) % n;
    r.PhoneName = "Contact " + std::to_string(k);
    r.PhoneAddress = std::to_string(k % 900 + 1) + " Lake Shore Road";
    r.PhoneCity = "Town " + std::to_string(k % 50);
    r.PhoneState = "TX";
    r.PhoneZip = "75440";
    r.HomePhone = "903-555-0101";
    r.WorkPhone = "903-555-0199";
    r.PhoneComments = "Guide trips in spring, crappie in the fall";
    r.FormAction = phonebook::ACTION_SAVE;
    phonebook::EncodePhoneRecord(r, bytes.data() + std::size_t(i) * phonebook::PHONE_RECORD_SIZE);
  }
  return bytes;
}

tui::term::TerminalState terminal;
void Send(const char* what) { SendToTerminal(what, terminal); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fs::path dir = fs::temp_directory_path() / ("creelbox-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "DBFV3.OVL").string();
  const std::string copy = (dir / "COPY.OVL").string();
  const std::vector<std::uint8_t> bytes = Directory(CONTACTS);
  auto writeDirectory = [&] {
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  writeDirectory();
  Fresh();

  Measure("cat: read the 5,000-contact directory", [&] { CatFile(file); });
  Measure("list of 5,000: opened, first page, Esc", [&] {
    virt::Key(virt::ESC);
    phonebook::ListPhoneBook(file);
  });
  Measure("list of 5,000: opened, 100 PgDn, Esc", [&] {
    for (int i = 0; i < PAGES; ++i) virt::ExtKey(virt::PGDN);
    virt::Key(virt::ESC);
    phonebook::ListPhoneBook(file);
  });
  Measure("list of 5,000: opened, End, 100 PgUp, Esc", [&] {
    virt::ExtKey(virt::END);
    for (int i = 0; i < PAGES; ++i) virt::ExtKey(virt::PGUP);
    virt::Key(virt::ESC);
    phonebook::ListPhoneBook(file);
  });
  Measure("cp: copy the 5,000-contact directory",
          [&] { fs::copy_file(file, copy, fs::copy_options::overwrite_existing); });
  Measure("sort of 5,000 by name (unsorted each time)", [&] {
    writeDirectory();
    phonebook::SortPhoneBook(file);
  });

  // One page turned: the list at the top, then after PgDn.
  writeDirectory();
  for (int pages : {0, 1}) {
    Fresh();
    for (int i = 0; i < pages; ++i) virt::ExtKey(virt::PGDN);
    try {
      phonebook::ListPhoneBook(file);
    } catch (const screen::ScriptExhausted&) {
    }
    Send(pages == 0 ? "list: first page (first frame)" : "list: PgDn, one page turned");
  }
  fs::remove_all(dir);
  return 0;
}
