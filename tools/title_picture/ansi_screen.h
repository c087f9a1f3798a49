#pragma once

#include <string>

#include "platform/screen/screen_buffer.h"

namespace tavix {

// The screen's 25 rows as UTF-8 with 16-colour SGR sequences, one line each, for looking at a
// picture in a terminal. Every byte is drawn as its code page 437 glyph.
std::string AnsiScreen(const ScreenBuffer& screen);

}  // namespace tavix
