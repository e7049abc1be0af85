// A telephone directory in a fresh directory of its own, and the screens
// driven through the virtual backend.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/tempdir.h"
#include "phonebook/phonebook.h"
#include "phonebook/phonefile.h"
#include "phonebook/phonerecord.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"

namespace phonebook_test {

namespace virt = tui::virt;
using phonebook::PhoneRecord;

inline PhoneRecord Contact(const std::string& name, const std::string& address = "",
                           const std::string& city = "", const std::string& comments = "") {
  PhoneRecord r;
  r.PhoneName = name;
  r.PhoneAddress = address;
  r.PhoneCity = city;
  r.PhoneState = "TX";
  r.PhoneZip = "75440";
  r.HomePhone = "903-555-0101";
  r.WorkPhone = "903-555-0199";
  r.PhoneComments = comments;
  r.FormAction = phonebook::ACTION_SAVE;
  return r;
}

// "Contact 01" .. "Contact nn", in name order, each with its own address,
// city and comment.
inline std::vector<PhoneRecord> Numbered(int n) {
  std::vector<PhoneRecord> out;
  for (int i = 1; i <= n; ++i) {
    std::string k = (i < 10 ? "0" : "") + std::to_string(i);
    out.push_back(Contact("Contact " + k, k + " Lake Road", "Town " + k, "Note " + k));
  }
  return out;
}

class PhoneBookTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resources_.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    resources_.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  }

  void WriteDirectory(const std::vector<PhoneRecord>& entries) {
    std::vector<unsigned char> bytes(entries.size() * phonebook::PHONE_RECORD_SIZE);
    for (std::size_t i = 0; i < entries.size(); ++i)
      phonebook::EncodePhoneRecord(entries[i], bytes.data() + i * phonebook::PHONE_RECORD_SIZE);
    testing_support::WriteBytes(path(), bytes);
  }
  std::vector<PhoneRecord> ReadDirectory() const {
    auto bytes = testing_support::ReadBytes(path());
    return phonebook::ParseDirectory(bytes.data(), bytes.size());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& r : ReadDirectory()) names.push_back(tui::TrimRight(r.PhoneName));
    return names;
  }

  // Runs item `item` until the script is used up, leaving its screen showing.
  void RunUntilIdle(int item) {
    EXPECT_THROW(phonebook::PhoneDirectory(kFile, item, resources_), tui::screen::ScriptExhausted);
  }
  void Run(int item) { phonebook::PhoneDirectory(kFile, item, resources_); }

  std::filesystem::path path() const { return dir_.path() / kFile; }
  static bool OnScreen(const std::string& text) {
    return virt::ScreenDump().find(text) != std::string::npos;
  }

  static constexpr const char* kFile = "DBFV3.OVL";
  testing_support::TempDir dir_;  // the current directory while the test runs
  phonebook::PhoneResources resources_;
};

}  // namespace phonebook_test
