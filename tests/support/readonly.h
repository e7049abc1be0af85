// Folders a test can make read-only, for the failure paths of saves.
#pragma once

#include <string>

namespace testing_support {

// A directory nobody may add names to: without write permission, or, for
// root (whom permissions do not stop), immutable. False when neither works.
bool MakeDirectoryReadOnly(const std::string& dir, bool on);

}  // namespace testing_support
