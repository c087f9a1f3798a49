/*
 * Checks ParseScreenPicture from both sides. One description is parsed and its area and single
 * cells compared with hand-worked values. A table of malformed descriptions must each throw
 * std::runtime_error with the exact message listed.
 */
#include "tools/title_picture/screen_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tavix {
namespace {

TEST(ParseScreenPicture, PlacesGlyphsAndColoursFromTheFirstRow) {
  const ScreenPicture picture = ParseScreenPicture(
      "# a comment\n"
      "first row 3\n"
      "\n"
      "glyphs\n"
      "┌─ A\n"
      "░█▄▀\n"
      "foreground\n"
      "FB.0\n"
      "3780\n"
      "background\n"
      "0007\n"
      "008F\n");
  // Two glyph rows starting at row 3 end at row 4. The width counts characters, not bytes, so four
  // box glyphs give column 4.
  EXPECT_EQ(picture.area.firstRow, 3);
  EXPECT_EQ(picture.area.lastRow, 4);
  EXPECT_EQ(picture.area.lastColumn, 4);
  // At takes column, then row, both from 1. The attribute joins background 0 and foreground F into
  // 0x0F.
  EXPECT_EQ(picture.screen.At(1, 3), (Cell{218, 0x0F}));
  EXPECT_EQ(picture.screen.At(2, 3), (Cell{196, 0x0B}));
  // Only the character is compared, because '.' gives this space no foreground digit.
  EXPECT_EQ(picture.screen.At(3, 3).character, ' ');
  EXPECT_EQ(picture.screen.At(4, 3), (Cell{'A', 0x70}));
  EXPECT_EQ(picture.screen.At(1, 4), (Cell{176, 0x03}));
  // Background 8 sets the blink bit, so 8 over 8 gives 0x88.
  EXPECT_EQ(picture.screen.At(3, 4), (Cell{220, 0x88}));
  EXPECT_EQ(picture.screen.At(4, 4), (Cell{223, 0xF0}));
  // The rest of the screen stays blank.
  EXPECT_EQ(picture.screen.At(5, 3), ScreenBuffer{}.At(5, 3));
  EXPECT_EQ(picture.screen.At(1, 2), ScreenBuffer{}.At(1, 2));
}

TEST(ParseScreenPicture, RefusesAMalformedDescriptionNamingWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Line numbers in the messages count from 1 and include headers. Faults of the whole picture
  // carry none: two rows from row 25 would end at 26.
  const Case cases[] = {
      {"first row 1\nglyphs\nab\nabc\nforeground\n00\n000\nbackground\n00\n000\n",
       "line 4: the row is not as wide as the first glyph row"},
      {"first row 1\nglyphs\nab\nforeground\n0\nbackground\n00\n",
       "line 5: the row is not as wide as the glyph rows"},
      {"first row 1\nglyphs\nab\nforeground\n0.\nbackground\n00\n",
       "line 5: '.' stands under a character whose foreground shows"},
      {"first row 1\nglyphs\nab\nforeground\n0G\nbackground\n00\n",
       "line 5: 'G' is not a colour digit"},
      {"first row 1\nglyphs\na€\nforeground\n00\nbackground\n00\n",
       "line 3: a glyph that code page 437 does not have"},
      {"first row 1\nglyphs\nab\nab\nforeground\n00\nbackground\n00\n00\n",
       "the foreground block has 1 rows, the glyphs 2"},
      {"first row 25\nglyphs\na\na\nforeground\n0\n0\nbackground\n0\n0\n",
       "the picture does not fit on the 80 x 25 screen"},
      {"first row x\n", "line 1: the first row is not a number"},
      {"first row 1\nab\n", "line 2: a picture row comes before any block header"},
      {"glyphs\na\nforeground\n0\nbackground\n0\n", "a picture needs a first row and glyph rows"},
  };
  for (const Case& c : cases) {
    try {
      ParseScreenPicture(c.text);
      // Non-fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace tavix
