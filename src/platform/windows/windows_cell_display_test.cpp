/*
 * Checks how PC screen cells, each a code page 437 byte plus an attribute, turn into console
 * cells, and how streamed text turns into wide characters. Two tests fill a ScreenBuffer, convert
 * it whole with ConsoleCells and look at the result by position; the last passes a string straight
 * to StreamText.
 */
#include "platform/windows/windows_cell_display.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace tavix {
namespace {

TEST(WindowsCells, EachCellCarriesItsGlyphAndThePcColoursWithoutBlinking) {
  struct Case {
    Cell cell;
    wchar_t glyph;
    WORD attributes;
  };
  // Attribute bit 7 is dropped and the other seven stay: 0x8C becomes 0x0C and 0xF0 becomes 0x70.
  const Case cases[] = {
      {{'A', 0x07}, L'A', 0x07},
      {{0x01, 0x1E},
       L'\u263A',
       FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_BLUE},
      {{0xB0, 0x4F}, L'\u2591', 0x4F},
      {{0xDB, 0x0C}, L'\u2588', FOREGROUND_RED | FOREGROUND_INTENSITY},
      {{0xC9, 0x8C}, L'\u2554', 0x0C},  // blinking light red: steady light red
      {{0xE1, 0xF0}, L'\u00DF', 0x70},
      {{0x1B, 0x02}, L'\u2190', FOREGROUND_GREEN},  // ESC is a glyph on the screen
  };
  ScreenBuffer screen;
  int column = 1;
  for (const Case& c : cases) {
    screen.At(column++, 3) = c.cell;
  }
  screen.At(80, 25) = Cell{0xFE, 0x71};
  const auto cells = ConsoleCells(screen);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The cells come row by row and At counts from 1, so column 1 of row 3 follows two full rows.
    const CHAR_INFO& cell = cells[2 * ScreenBuffer::kColumns + i];
    EXPECT_EQ(cell.Char.UnicodeChar, cases[i].glyph) << "cell " << i;
    EXPECT_EQ(cell.Attributes, cases[i].attributes) << "cell " << i;
  }
  EXPECT_EQ(cells.back().Char.UnicodeChar, L'\u25A0');
  EXPECT_EQ(cells.back().Attributes, 0x71);
  EXPECT_EQ(cells.front().Char.UnicodeChar, L' ');
}

TEST(WindowsCells, EveryByteOfTheCodePageHasItsOwnGlyph) {
  ScreenBuffer screen;
  for (int byte = 0; byte < 256; ++byte) {
    screen.Cells()[static_cast<std::size_t>(byte)].character = static_cast<std::uint8_t>(byte);
  }
  const auto cells = ConsoleCells(screen);
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(static_cast<char32_t>(cells[static_cast<std::size_t>(byte)].Char.UnicodeChar),
              Cp437ToUnicode(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
  }
}

TEST(WindowsCells, StreamedTextKeepsTheMovesAndShowsEveryOtherByteAsAGlyph) {
  // Carriage return, line feed, bell and backspace pass as controls; tab (9) does not and shows as
  // its circle glyph.
  EXPECT_EQ(StreamText("Hi\r\n\a\b\x03\x1B\xDB\t"), L"Hi\r\n\a\b\u2665\u2190\u2588\u25CB");
}

}  // namespace
}  // namespace tavix
