#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen/screen_buffer.h"

namespace tavix {

// The part of a screen a crunched picture covers: whole rows from column 1 to `lastColumn`, since
// a row advance always goes back to column 1. Rows and columns count from 1.
struct PictureArea {
  int firstRow = 1;
  int lastRow = ScreenBuffer::kRows;
  int lastColumn = ScreenBuffer::kColumns;
};

// Whether two cells look the same on screen: the foreground of a space does not show, so the
// cruncher is free to leave whatever foreground is current there.
bool ShowsSame(const Cell& a, const Cell& b);

// The crunched screen (see title/crunched_screen.h) that draws `area` of `screen` and leaves the
// rest of the screen alone. It sets its colours before the first row advance, so it does not rely
// on the decoder's starting attribute, and keeps it small with runs of spaces and of repeated
// characters and with colour codes that change only the half of the attribute that differs.
std::vector<std::uint8_t> CrunchScreen(const ScreenBuffer& screen, const PictureArea& area);

}  // namespace tavix
