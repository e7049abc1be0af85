// The contact form shared by Add and Change: panel 45 of the screen library
// as its window, form resource 1 bound to one entry's 183 bytes.
#pragma once

#include <string>

#include "phonebook/phonebook.h"
#include "phonebook/phonerecord.h"

namespace phonebook {

constexpr int CONTACT_PANEL = 45;
constexpr int CONTACT_FORM_RESOURCE = 1;
constexpr int ADD_HELP_TOPIC = 60;
constexpr int MODIFY_HELP_TOPIC = 61;
constexpr int FIRST_FIELD = 1;
constexpr int SAVE_BUTTON = 9;  // the first of the four buttons: save, delete, quit, help

struct ContactForm {
  int panel = 0;
  PhoneBytes entry{};  // the form edits these bytes in place
  ContactForm() = default;
  ContactForm(const ContactForm&) = delete;  // the form holds the entry's address
  ContactForm& operator=(const ContactForm&) = delete;
};

// Shows the panel with `title` on its border and the key line, loads and
// binds the form. False (the user told why, nothing left open) when the
// panel or the form cannot be loaded.
bool OpenContactForm(ContactForm& form, const std::string& title, const PhoneResources& resources);
void CloseContactForm(ContactForm& form);

// The entry number on the panel's lower rule: "[ Rec:    3 ]", or with a
// count "[ Rec:    3 of   10 ]".
void ShowEntryNumber(long number, long count = 0);

// Clears the buttons' value (and their pressed look) before the next wait.
void ClearFormAction(ContactForm& form);
// The focus back on the first field.
void FocusFirstField();

}  // namespace phonebook
