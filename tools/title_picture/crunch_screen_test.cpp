/*
 * Tests the cruncher from two sides: exact bytes for small hand-made rows, and random pictures
 * that go through CrunchScreen and DecodeCrunchedScreen and must come back looking the same. The
 * byte cases pin down which code is chosen and when, so a change in run lengths or colour handling
 * shows up there even if the picture still decodes correctly. ShowsSame serves as the measure of
 * equality in the round trip and has its own test at the end.
 */
#include "tools/title_picture/crunch_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "title/cell_differences.h"
#include "title/crunched_screen.h"

namespace tavix {
namespace {

struct CrunchCase {
  std::string name;
  // The cells of one picture row from column 1, on row `row`.
  std::vector<Cell> cells;
  int row;
  std::vector<std::uint8_t> bytes;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const CrunchCase& c, std::ostream* out) {
  *out << c.name;
}

// Cell i lands in column i + 1, because screen columns count from 1; the other cells keep the
// buffer's initial content.
ScreenBuffer ScreenWithRow(const std::vector<Cell>& cells, int row) {
  ScreenBuffer screen;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    screen.At(static_cast<int>(i) + 1, row) = cells[i];
  }
  return screen;
}

std::vector<Cell> Repeated(Cell cell, std::size_t count) {
  return std::vector<Cell>(count, cell);
}

std::vector<Cell> Joined(std::initializer_list<std::vector<Cell>> parts) {
  std::vector<Cell> joined;
  for (const std::vector<Cell>& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

class CrunchScreenCases : public testing::TestWithParam<CrunchCase> {};

TEST_P(CrunchScreenCases, GivesTheseBytes) {
  const CrunchCase& c = GetParam();
  // The area is one row, exactly as wide as the cells, so rows above it appear in the bytes only
  // as row advances.
  const PictureArea area{c.row, c.row, static_cast<int>(c.cells.size())};
  EXPECT_EQ(CrunchScreen(ScreenWithRow(c.cells, c.row), area), c.bytes);
}

// In the expected bytes 0 to 15 set the foreground, 16 to 23 the background, 24 advances a row and
// 27 toggles blink; 25 and 26 start a run whose operand is the count minus one. So 0x1E on row 3
// begins 14, 17, 24, 24, and 80 - 7 = 73 cells of 196 become 26, 72, 196.
INSTANTIATE_TEST_SUITE_P(
    Rows, CrunchScreenCases,
    testing::Values(CrunchCase{"SetsBothHalvesUpFrontThenSkipsRows",
                               {{'A', 0x1E}, {'B', 0x1E}},
                               3,
                               {14, 17, 24, 24, 'A', 'B'}},
                    CrunchCase{"ChangesOnlyTheHalfThatDiffers",
                               {{'a', 0x0F}, {'b', 0x07}, {'c', 0x77}, {'d', 0xF7}, {'e', 0x77}},
                               1,
                               {15, 16, 'a', 7, 'b', 23, 'c', 27, 'd', 27, 'e'}},
                    CrunchCase{"KeepsTheForegroundUnderSpaces",
                               {{'x', 0x0F}, {' ', 0x03}, {' ', 0x0C}, {'y', 0x0F}},
                               1,
                               {15, 16, 'x', ' ', ' ', 'y'}},
                    CrunchCase{"RunsOfSpacesFromThree",
                               Joined({Repeated({'x', 0x07}, 1), Repeated({' ', 0x07}, 2),
                                       Repeated({'x', 0x07}, 1), Repeated({' ', 0x07}, 3)}),
                               1,
                               {7, 16, 'x', ' ', ' ', 'x', 25, 2}},
                    CrunchCase{"RunsOfCharactersFromFour",
                               Joined({Repeated({196, 0x03}, 3), Repeated({205, 0x03}, 4),
                                       Repeated({196, 0x03}, 80 - 7)}),
                               1,
                               {3, 16, 196, 196, 196, 26, 3, 205, 26, 72, 196}},
                    CrunchCase{"BackgroundChangeSplitsASpaceRun",
                               Joined({Repeated({' ', 0x07}, 3), Repeated({' ', 0x70}, 3)}),
                               1,
                               {7, 16, 25, 2, 23, 25, 2}},
                    CrunchCase{"ByteBelow32GoesThroughARun",
                               {{'a', 0x07}, {5, 0x07}},
                               1,
                               {7, 16, 'a', 26, 0, 5}}),
    [](const testing::TestParamInfo<CrunchCase>& testCase) { return testCase.param.name; });

// Colours carry over a row advance: 'b' has the attribute of 'a', so the 24 alone stands between
// them.
TEST(CrunchScreen, RowsAfterTheFirstStartWithARowAdvanceAndTheLastEndsWithout) {
  ScreenBuffer screen;
  screen.At(1, 1) = {'a', 0x07};
  screen.At(1, 2) = {'b', 0x07};
  EXPECT_EQ(CrunchScreen(screen, PictureArea{1, 2, 1}),
            (std::vector<std::uint8_t>{7, 16, 'a', 24, 'b'}));
}

// Random pictures crunched and decoded again must look as they did and leave the rest alone.
TEST(CrunchScreen, DecodesBackToWhatItCrunched) {
  // Character 0 is not among the glyphs below, so a cell the decoder wrongly writes or wrongly
  // skips cannot pass for the right one.
  constexpr Cell kUntouched{0x00, 0xAA};
  // Spaces are repeated to make space runs likely, and 2 is below 32, which forces the run form
  // even for a single cell.
  const std::uint8_t glyphs[] = {' ', ' ', ' ', 'x', 196, 205, 219, 2};
  // The fixed seed repeats the same pictures on each run with the same standard library, so a
  // reported trial can be reproduced.
  std::mt19937 random(4711);
  std::uniform_int_distribution<std::size_t> glyph(0, std::size(glyphs) - 1);
  std::uniform_int_distribution<int> attribute(0, 255);
  std::uniform_int_distribution<int> row(1, ScreenBuffer::kRows);
  std::uniform_int_distribution<int> column(1, ScreenBuffer::kColumns);
  // Keeping the attribute for about four cells in five lets runs form; a fresh one per cell would
  // break nearly all of them.
  std::bernoulli_distribution keepAttribute(0.8);
  for (int trial = 0; trial < 300; ++trial) {
    const int firstRow = row(random);
    // Drawing the last row from firstRow upwards keeps the area from being empty.
    const PictureArea area{firstRow, std::uniform_int_distribution<int>(firstRow, 25)(random),
                           column(random)};
    ScreenBuffer picture;
    std::uint8_t current = 0x07;
    for (int r = area.firstRow; r <= area.lastRow; ++r) {
      for (int c = 1; c <= area.lastColumn; ++c) {
        if (!keepAttribute(random)) {
          current = static_cast<std::uint8_t>(attribute(random));
        }
        picture.At(c, r) = {glyphs[glyph(random)], current};
      }
    }
    const std::vector<std::uint8_t> bytes = CrunchScreen(picture, area);
    ScreenBuffer decoded;
    for (Cell& cell : decoded.Cells()) {
      cell = kUntouched;
    }
    // The decoder takes a 16-bit signed length, so a larger size would not survive the cast below.
    ASSERT_LE(bytes.size(), 32767u);
    DecodeCrunchedScreen(bytes, decoded.Cells(), static_cast<std::int16_t>(bytes.size()));

    ScreenBuffer expected;
    for (Cell& cell : expected.Cells()) {
      cell = kUntouched;
    }
    for (int r = area.firstRow; r <= area.lastRow; ++r) {
      for (int c = 1; c <= area.lastColumn; ++c) {
        expected.At(c, r) = picture.At(c, r);
      }
    }
    // Exact comparison would fail here, since the cruncher may leave another foreground under a
    // space.
    ASSERT_EQ(CellDifferences(decoded.Cells(), expected.Cells(), ShowsSame), "")
        << "trial " << trial;
  }
}

TEST(ShowsSame, OnlyASpaceHidesItsForeground) {
  // 0x07 and 0x0C differ only in the foreground half, which is masked out for a space; 0x17
  // changes the background and 0x87 the blink bit, and both still count.
  EXPECT_TRUE(ShowsSame({' ', 0x07}, {' ', 0x0C}));
  EXPECT_FALSE(ShowsSame({' ', 0x07}, {' ', 0x17}));
  EXPECT_FALSE(ShowsSame({' ', 0x07}, {' ', 0x87}));
  EXPECT_FALSE(ShowsSame({'x', 0x07}, {'x', 0x0C}));
  EXPECT_FALSE(ShowsSame({'x', 0x07}, {' ', 0x07}));
  EXPECT_TRUE(ShowsSame({'x', 0x9C}, {'x', 0x9C}));
}

}  // namespace
}  // namespace tavix
