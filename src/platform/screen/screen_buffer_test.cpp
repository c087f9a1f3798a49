/*
 * Checks the screen model by writing bytes and looking at its cells, cursor and attributes, with
 * no terminal involved. Text goes in through WriteText, one Write per byte, so wrapping and
 * scrolling are those of Write and not of WriteRun. The expected attributes are whole bytes, which
 * covers foreground, background and blink together.
 */
#include "platform/screen/screen_buffer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavix {
namespace {

void WriteText(ScreenBuffer& screen, std::string_view text) {
  for (char c : text) {
    screen.Write(static_cast<std::uint8_t>(c));
  }
}

TEST(ScreenBufferColours, SetForegroundKeepsBackgroundAndFoldsHighValuesIntoBlink) {
  struct Case {
    std::uint8_t normal;
    std::uint8_t colour;
    std::uint8_t expected;
  };
  // 140 and 28 both have 12 in their low four bits, so on a black background both give 0x8C. With
  // normal colours 0x1F the background 0x10 is added to the result.
  const Case cases[] = {
      {0x07, 140, 0x8C}, {0x07, 28, 0x8C},  {0x07, 15, 0x0F},
      {0x1F, 14, 0x1E},  {0x1F, 140, 0x9C}, {0x07, 9, 0x09},
  };
  for (const Case& c : cases) {
    ScreenBuffer screen(c.normal);
    screen.SetForeground(c.colour);
    EXPECT_EQ(screen.TextAttribute(), c.expected) << "colour " << int{c.colour};
  }
}

TEST(ScreenBufferColours, WhiteAfterBlinkClearsBlinkAndNormalColoursDropBlink) {
  ScreenBuffer screen(0x8F);
  EXPECT_EQ(screen.NormalAttribute(), 0x0F);
  // Gives 0x8C; the 15 that follows replaces the blink bit along with the foreground.
  screen.SetForeground(140);
  screen.SetForeground(15);
  EXPECT_EQ(screen.TextAttribute(), 0x0F);
  screen.SetForeground(140);
  screen.RestoreNormalColours();
  EXPECT_EQ(screen.TextAttribute(), 0x0F);
}

TEST(ScreenBufferClear, FillsWithBlanksInTheTextAttributeAndHomesTheCursor) {
  ScreenBuffer screen;
  screen.MoveCursor(10, 10);
  screen.SetForeground(140);
  screen.ClearScreen();
  // The blanks take the colour set just before, blink included, not the normal 0x07.
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x8C}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x8C}));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(ScreenBufferWrite, TheEightiethCharacterMovesToTheNextRow) {
  ScreenBuffer screen;
  screen.ClearScreen();
  WriteText(screen, std::string(80, 'x'));
  // The wrap comes with the 80th character itself and does not wait for an 81st.
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.At(80, 1).character, 'x');
}

TEST(ScreenBufferWrite, WritingOnTheLastRowScrollsWithTheColoursInEffect) {
  ScreenBuffer screen;
  screen.ClearScreen();
  WriteText(screen, "top");
  screen.MoveCursor(1, 25);
  WriteText(screen, "bottom");
  screen.SetForeground(14);
  EXPECT_TRUE(screen.WriteScrolls('\n'));
  // CR goes back to column 1 without scrolling; LF then moves "bottom" up to row 24.
  WriteText(screen, "\r\n");
  EXPECT_EQ(screen.At(1, 1).character, ' ');  // "top" scrolled away
  EXPECT_EQ(screen.At(1, 24).character, 'b');
  // The new row takes colour 14, set after "bottom" was written.
  EXPECT_EQ(screen.At(1, 25), (Cell{' ', 0x0E}));
  EXPECT_EQ(screen.CursorRow(), 25);

  // In the last cell a plain character scrolls too, but CR and BS stay on the row.
  screen.MoveCursor(80, 25);
  EXPECT_TRUE(screen.WriteScrolls('z'));
  EXPECT_FALSE(screen.WriteScrolls('\r'));
  EXPECT_FALSE(screen.WriteScrolls('\b'));
  WriteText(screen, "z");
  // The character is stored in row 25 first and then moves up with its row.
  EXPECT_EQ(screen.At(80, 24).character, 'z');
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(ScreenBufferWrite, ControlBytesMoveTheCursorAsOnThePc) {
  ScreenBuffer screen;
  screen.ClearScreen();
  // A backspace in column 1 has nowhere to go and must not move to the row above.
  WriteText(screen, "\b");
  EXPECT_EQ(screen.CursorColumn(), 1);
  WriteText(screen, "abc\n");
  EXPECT_EQ(screen.CursorColumn(), 4);  // LF alone keeps the column
  EXPECT_EQ(screen.CursorRow(), 2);
  // CR returns to column 1, X and Y take the cursor to 3, the backspace brings it to 2 and the
  // bell leaves it there.
  WriteText(screen, "\rXY\b\a");
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.At(1, 2).character, 'X');
  WriteText(screen, "\x1b\x01");  // other control codes are characters
  // ESC has overwritten the Y, which the backspace had stepped onto without erasing it.
  EXPECT_EQ(screen.At(2, 2).character, 0x1B);
  EXPECT_EQ(screen.At(3, 2).character, 0x01);
}

TEST(ScreenBufferCursor, MovesOutsideTheScreenAreIgnored) {
  ScreenBuffer screen;
  screen.MoveCursor(7, 5);
  // Each pair lies just one step past a different edge: left, right, bottom and top.
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {1, 26}, {1, 0}}) {
    screen.MoveCursor(column, row);
    EXPECT_EQ(screen.CursorColumn(), 7);
    EXPECT_EQ(screen.CursorRow(), 5);
  }
  // The last cell still counts as inside, so the limits themselves are allowed.
  screen.MoveCursor(80, 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
}

}  // namespace
}  // namespace tavix
