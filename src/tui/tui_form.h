// Toolkit operations, form group (included by tui.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

}  // namespace tui
