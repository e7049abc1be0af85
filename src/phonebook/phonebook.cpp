/*
 * Hands a Phone menu choice to the screen that carries it out; a number without a case, such as 3,
 * returns with nothing done.
 */
#include "phonebook/phonebook.h"

namespace phonebook {

void PhoneDirectory(const std::string& phoneFile, int item, const PhoneResources& resources) {
  switch (item) {
    case 1:
      ListPhoneBook(phoneFile);
      break;
    case 2:
      SortPhoneBook(phoneFile);
      break;
    case 4:
      AddContacts(phoneFile, resources);
      break;
    case 5:
      ModifyContacts(phoneFile, resources);
      break;
    default:
      break;
  }
}

}  // namespace phonebook
