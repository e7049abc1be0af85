// The application reads and writes record bytes through the toolkit's codec.
#pragma once

#include "tui/tui_bytes.h"

namespace app {
using tui::GetDoubleLE;
using tui::GetInt16LE;
using tui::GetSingleLE;
using tui::GetText;
using tui::GetUint32LE;
using tui::GetUint64LE;
using tui::PutDoubleLE;
using tui::PutInt16LE;
using tui::PutSingleLE;
using tui::PutText;
using tui::PutUint32LE;
using tui::PutUint64LE;
using tui::TrimRight;
}  // namespace app
