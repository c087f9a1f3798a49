#pragma once

#include <cstdint>
#include <span>

#include "platform/screen/screen_buffer.h"

namespace tavix {

// TheDraw's crunched screen format, read byte by byte: 0-15 set the foreground, 16-23 the
// background (byte - 16), 24 starts the next row (80 cells below the row start), 25 n writes
// n + 1 spaces, 26 n x writes n + 1 copies of x, 27 toggles blink, 28-31 do nothing, and every
// byte from 32 up is a character in the current attribute. The attribute starts at 0.
//
// Unpacks the first `length` bytes of `source` into `destination` from its first cell, which
// stands for column 1 of a row. Writing runs on through the cells in memory order, so a long row
// goes on at the start of the next one. A stream that breaks the format is cut short rather than
// trusted: nothing is written outside `destination`, nothing read past `source` or `length`, a
// last code whose operands are missing is dropped, and a length below 1 decodes nothing.
void DecodeCrunchedScreen(std::span<const std::uint8_t> source, std::span<Cell> destination,
                          std::int16_t length);

}  // namespace tavix
