#pragma once

#include <string_view>

#include "platform/screen/screen_buffer.h"
#include "tools/title_picture/crunch_screen.h"

namespace tavix {

// A picture on an otherwise blank screen, with the area it covers.
struct ScreenPicture {
  ScreenBuffer screen;
  PictureArea area;
};

// Reads the readable description of a picture:
//   first row <n>      the screen row of the picture's first line
//   glyphs             one line per row, one character per column from column 1, each drawn as
//                      code page 437 shows it
//   foreground         the same rows as hex colour digits; '.' under a space, whose foreground
//                      does not show
//   background         the same rows as hex digits for the attribute's upper half (8 and up
//                      blink)
// Lines starting with '#' and empty lines are skipped. Throws std::runtime_error naming the line
// when the description is malformed.
ScreenPicture ParseScreenPicture(std::string_view text);

}  // namespace tavix
