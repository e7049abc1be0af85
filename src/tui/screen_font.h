// The glyphs of the desktop window: the console font the build converts
// (tools/fontgen) into code page 437 order.
#pragma once

#include "screen_raster.h"

namespace tui::font {
extern const raster::Glyphs GLYPHS;
}  // namespace tui::font
