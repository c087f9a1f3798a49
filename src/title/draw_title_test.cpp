#include "title/draw_title.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "title/cell_differences.h"

namespace tavix {
namespace {

constexpr std::uint8_t kClearedAttribute = 0x1F;  // the normal colours of the console below

// A console as the run leaves it before the title: cleared, in colours of its own, with the
// cursor somewhere else than the date line.
class DrawTitleOnConsole : public testing::Test {
 protected:
  DrawTitleOnConsole() {
    console_.ClearScreen();
    console_.SetForeground(14);
    console_.MoveCursor(40, 5);
  }

  const Cell& At(int column, int row) const { return console_.Screen().At(column, row); }

  RecordingDisplay display_;
  FakeKeyboard keyboard_;
  Console console_{display_, keyboard_, kClearedAttribute};
};

// The expectation is written out from the plate's layout, not decoded: a picture put one row or
// one cell off, cut short or drawn elsewhere fails at its corners or its texts.
TEST_F(DrawTitleOnConsole, PutsThePlateOnRows11To23OfTheClearedScreen) {
  DrawTitle(console_);

  struct Expected {
    int column;
    int row;
    Cell cell;
  };
  const Expected cells[] = {
      {3, 11, {218, 0x0F}}, {76, 11, {191, 0x0F}}, {3, 23, {192, 0x0F}},  {76, 23, {217, 0x0F}},
      {4, 11, {196, 0x0B}}, {6, 11, {196, 0x03}},  {75, 23, {196, 0x0B}}, {3, 12, {179, 0x0B}},
      {3, 13, {179, 0x03}}, {76, 21, {179, 0x03}}, {5, 12, {220, 0x0F}},  {74, 12, {220, 0x07}},
      {5, 22, {223, 0x07}}, {74, 22, {223, 0x08}}, {5, 13, {176, 0x0F}},  {74, 21, {176, 0x08}},
      {9, 20, {'V', 0x70}}, {20, 20, {'b', 0x70}},
  };
  for (const Expected& e : cells) {
    EXPECT_EQ(DescribeCell(At(e.column, e.row)), DescribeCell(e.cell))
        << "column " << e.column << " row " << e.row;
  }
  std::string version;
  for (int column = 9; column <= 20; ++column) {
    version += static_cast<char>(At(column, 20).character);
  }
  EXPECT_EQ(version, "Version 3.1b");
  for (int row = 11; row <= 23; ++row) {
    EXPECT_EQ(At(1, row).character, ' ') << "row " << row;
    EXPECT_EQ(At(1, row).attribute & 0x70, 0) << "row " << row << ": on black";
  }

  // Everything else keeps the blanks of the cleared screen.
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    const bool plateRow = row >= 11 && row <= 23;
    for (int column = plateRow ? 77 : 1; column <= ScreenBuffer::kColumns; ++column) {
      ASSERT_EQ(DescribeCell(At(column, row)), DescribeCell(Cell{' ', kClearedAttribute}))
          << "column " << column << " row " << row;
    }
  }
  // Straight into screen memory: nothing goes through the console's text output.
  EXPECT_EQ(display_.text, "");
  EXPECT_EQ(display_.shown, console_.Screen());
}

TEST_F(DrawTitleOnConsole, LeavesTheCursorOnTheDateLineAndTheColoursAsTheyWere) {
  const std::uint8_t textAttribute = console_.Screen().TextAttribute();
  const std::uint8_t normalAttribute = console_.Screen().NormalAttribute();

  DrawTitle(console_);

  EXPECT_EQ(console_.Screen().CursorColumn(), 1);
  EXPECT_EQ(console_.Screen().CursorRow(), 24);
  EXPECT_EQ(console_.Screen().TextAttribute(), textAttribute);
  EXPECT_EQ(console_.Screen().NormalAttribute(), normalAttribute);
}

}  // namespace
}  // namespace tavix
