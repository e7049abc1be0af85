// The telephone directory of fishing contacts (the Phone menu): guides,
// partners, marinas and tackle shops in "DBFV3.OVL", kept in the directory
// Creelbox is started from.
#pragma once

#include <string>

#include "tui/tui_help.h"

namespace phonebook {

// What the directory's screens need besides the file: the resource file with
// the contact form, and the screen and help library with its panel.
struct PhoneResources {
  std::string ResourceFile = "DBFV1.OVL";
  tui::HelpContext HelpContext;
};

// Runs item `item` of the Phone menu on the directory file `phoneFile`:
// 1 list, 2 sort, 4 add, 5 change and delete; other items do nothing.
void PhoneDirectory(const std::string& phoneFile, int item, const PhoneResources& resources);

// The items, one screen each.
void ListPhoneBook(const std::string& phoneFile);
void SortPhoneBook(const std::string& phoneFile);
void AddContacts(const std::string& phoneFile, const PhoneResources& resources);
void ModifyContacts(const std::string& phoneFile, const PhoneResources& resources);

constexpr const char* NO_RECORDS_MESSAGE = "There are no records in the Phone Book!";

}  // namespace phonebook
