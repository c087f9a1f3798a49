/*
 * Checks the title picture from two sides. The fixture decodes the stream onto a screen filled
 * with a marker cell, and its tests read the frame, plate, texts and logo back by column and row,
 * both counted from 1. The stream tests work on the raw bytes or decode into a longer memory
 * instead, because the decoder silently drops a last code without its operands and writes past the
 * destination, so neither would show on the screen.
 */
#include "title/title_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "title/crunched_screen.h"

namespace tavix {
namespace {

constexpr std::uint8_t kUpperLeft = 218;
constexpr std::uint8_t kUpperRight = 191;
constexpr std::uint8_t kLowerLeft = 192;
constexpr std::uint8_t kLowerRight = 217;
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kVertical = 179;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kUpperHalf = 223;
constexpr std::uint8_t kLightShade = 176;
constexpr std::uint8_t kMediumShade = 177;
constexpr std::uint8_t kDarkShade = 178;
constexpr std::uint8_t kFullBlock = 219;
// The box-drawing characters of code page 437 run without a gap from 179 to 218, so a range check
// is enough to recognise one.
constexpr std::uint8_t kFirstBoxGlyph = 179;
constexpr std::uint8_t kLastBoxGlyph = 218;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kCyan = 3;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kDarkGrey = 8;
constexpr std::uint8_t kLightCyan = 11;
constexpr std::uint8_t kWhite = 15;

constexpr int kTopRow = 11;
constexpr int kBottomRow = 23;
constexpr int kLastColumn = 76;
constexpr int kFaceLeft = 6;
constexpr int kFaceRight = 73;
constexpr int kFaceTop = 13;
constexpr int kFaceBottom = 21;
constexpr int kLogoTop = 15;
constexpr int kLogoBottom = 19;
// The first column of each letter. With a width of 7 and a step of 8, one blank column parts the
// letters: 19-25, 27-33 and so on to 51-57, with the exclamation mark after another blank at 59.
constexpr int kLetterColumns[] = {19, 27, 35, 43, 51};
constexpr int kLetterWidth = 7;
constexpr int kExclamationColumn = 59;
constexpr int kExclamationBottom = 17;

// Nothing the picture may draw: byte 0 is below 32 and the attribute blinks.
constexpr Cell kUntouched{0x00, 0xAA};

// Black on light grey gives 7 << 4 | 0 = 0x70. The background must stay within 0-7, since 8 and up
// would set the blink bit.
std::uint8_t Attribute(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>(background << 4 | foreground);
}

// The cast keeps the value only up to 32767 bytes, which the stream test below asserts.
std::int16_t TitleImageLength() {
  return static_cast<std::int16_t>(TitleImage().size());
}

// The picture as DrawTitle puts it on a screen, decoded over cells that show what it left alone.
class TitlePicture : public testing::Test {
 protected:
  TitlePicture() {
    // The decoder leaves cells the stream skips as they are, so without this fill a skipped cell
    // could not be told from one the picture drew.
    for (Cell& cell : screen_.Cells()) {
      cell = kUntouched;
    }
    DecodeCrunchedScreen(TitleImage(), screen_.Cells(), TitleImageLength());
  }

  const Cell& At(int column, int row) const { return screen_.At(column, row); }

  void ExpectGlyph(int column, int row, std::uint8_t glyph, std::uint8_t foreground,
                   std::uint8_t background = kBlack) const {
    EXPECT_EQ(At(column, row), (Cell{glyph, Attribute(foreground, background)}))
        << "column " << column << " row " << row;
  }

  // A space shows only its background.
  void ExpectBlank(int column, int row, std::uint8_t background) const {
    EXPECT_EQ(At(column, row).character, ' ') << "column " << column << " row " << row;
    // The shift keeps the blink bit above the background, so a blinking space on black reads as 8
    // and fails.
    EXPECT_EQ(At(column, row).attribute >> 4, background) << "column " << column << " row " << row;
  }

  std::string Text(int row, int firstColumn, int lastColumn) const {
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      text += static_cast<char>(At(column, row).character);
    }
    return text;
  }

  ScreenBuffer screen_;
};

TEST_F(TitlePicture, LeavesTheRowsAboveAndBelowAndTheColumnsPastItAlone) {
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    const bool pictureRow = row >= kTopRow && row <= kBottomRow;
    // On the picture's rows the check starts right of the frame, at column 77; on the other rows
    // it covers the whole width.
    for (int column = pictureRow ? kLastColumn + 1 : 1; column <= ScreenBuffer::kColumns;
         ++column) {
      EXPECT_EQ(At(column, row), kUntouched) << "column " << column << " row " << row;
    }
  }
}

TEST_F(TitlePicture, WritesEveryCellOfItsRowsUpToColumn76) {
  for (int row = kTopRow; row <= kBottomRow; ++row) {
    for (int column = 1; column <= kLastColumn; ++column) {
      EXPECT_NE(At(column, row), kUntouched) << "column " << column << " row " << row;
    }
  }
}

TEST_F(TitlePicture, FrameIsASingleLineBoxBrightAtTheCorners) {
  for (int row = kTopRow; row <= kBottomRow; ++row) {
    ExpectBlank(1, row, kBlack);
    ExpectBlank(2, row, kBlack);
  }
  ExpectGlyph(3, kTopRow, kUpperLeft, kWhite);
  ExpectGlyph(kLastColumn, kTopRow, kUpperRight, kWhite);
  ExpectGlyph(3, kBottomRow, kLowerLeft, kWhite);
  ExpectGlyph(kLastColumn, kBottomRow, kLowerRight, kWhite);
  for (const int row : {kTopRow, kBottomRow}) {
    for (int column = 4; column <= 75; ++column) {
      const bool nextToCorner = column <= 5 || column >= 74;
      ExpectGlyph(column, row, kHorizontal, nextToCorner ? kLightCyan : kCyan);
    }
  }
  for (int row = kTopRow + 1; row <= kBottomRow - 1; ++row) {
    // The bright part is one cell long down the sides, against two cells along the top and bottom
    // lines.
    const bool nextToCorner = row == kTopRow + 1 || row == kBottomRow - 1;
    ExpectGlyph(3, row, kVertical, nextToCorner ? kLightCyan : kCyan);
    ExpectGlyph(kLastColumn, row, kVertical, nextToCorner ? kLightCyan : kCyan);
    ExpectBlank(4, row, kBlack);
    ExpectBlank(75, row, kBlack);
  }
}

TEST_F(TitlePicture, PlateIsLitFromTheTopLeft) {
  // Lower half blocks above and upper half blocks below make the plate begin and end in the middle
  // of a text row. White gives way to dark grey at two opposite corners, (74, 12) and (5, 22),
  // which are light grey.
  for (int column = 5; column <= 73; ++column) {
    ExpectGlyph(column, 12, kLowerHalf, kWhite);
  }
  ExpectGlyph(74, 12, kLowerHalf, kLightGrey);
  ExpectGlyph(5, 22, kUpperHalf, kLightGrey);
  for (int column = 6; column <= 74; ++column) {
    ExpectGlyph(column, 22, kUpperHalf, kDarkGrey);
  }
  // One entry for each face row from 13 to 21. The left edge grows from a light shade to full
  // blocks on the way down, and the right edge fades from full blocks to a light shade.
  const std::uint8_t leftEdge[] = {kLightShade, kDarkShade, kFullBlock, kFullBlock, kFullBlock,
                                   kFullBlock,  kFullBlock, kFullBlock, kFullBlock};
  const std::uint8_t rightEdge[] = {kFullBlock, kFullBlock, kFullBlock,   kFullBlock, kFullBlock,
                                    kFullBlock, kDarkShade, kMediumShade, kLightShade};
  for (int row = kFaceTop; row <= kFaceBottom; ++row) {
    const auto i = static_cast<std::size_t>(row - kFaceTop);
    ExpectGlyph(5, row, leftEdge[i], kWhite);
    ExpectGlyph(74, row, rightEdge[i], kDarkGrey);
  }
}

TEST_F(TitlePicture, FaceIsLightGreyWithEverythingOnItInBlack) {
  for (int row = kFaceTop; row <= kFaceBottom; ++row) {
    for (int column = kFaceLeft; column <= kFaceRight; ++column) {
      if (At(column, row).character == ' ') {
        ExpectBlank(column, row, kLightGrey);
      } else {
        // The glyph is compared with itself, so this line checks the colours alone. Which glyphs
        // stand on the face is left to the tests of the texts and the logo.
        ExpectGlyph(column, row, At(column, row).character, kBlack, kLightGrey);
      }
    }
  }
}

TEST_F(TitlePicture, TextsStandAtTheirColumns) {
  const std::string credit = "TAVIX CD-ROM door menu tool";
  const std::string version = "Version 3.1b";
  const std::string author = "TAVIX project";
  // Each expected row has to fill the 68 columns from 6 to 73: here 2 + 27 + 39, and on row 20 it
  // is 3 + 12 + 37 + 13 + 3, which puts the version at column 9 and the author at column 58.
  EXPECT_EQ(Text(13, kFaceLeft, kFaceRight), "  " + credit + std::string(39, ' '));
  EXPECT_EQ(Text(14, kFaceLeft, kFaceRight), std::string(68, ' '));
  EXPECT_EQ(Text(20, kFaceLeft, kFaceRight),
            "   " + version + std::string(37, ' ') + author + "   ");
  EXPECT_EQ(Text(21, kFaceLeft, kFaceRight), std::string(68, ' '));
}

TEST_F(TitlePicture, LogoIsFiveBoxDrawnLettersAndAnExclamationMark) {
  const auto inLetter = [](int column) {
    for (const int first : kLetterColumns) {
      if (column >= first && column < first + kLetterWidth) {
        return true;
      }
    }
    return false;
  };
  for (int row = kLogoTop; row <= kLogoBottom; ++row) {
    for (int column = kFaceLeft; column <= kFaceRight; ++column) {
      const std::uint8_t glyph = At(column, row).character;
      if (inLetter(column)) {
        EXPECT_TRUE(glyph == ' ' || (glyph >= kFirstBoxGlyph && glyph <= kLastBoxGlyph))
            << "column " << column << " row " << row << " byte " << int{glyph};
      } else if (column == kExclamationColumn && row <= kExclamationBottom) {
        EXPECT_NE(glyph, ' ') << "row " << row;
      } else {
        // This also covers column 59 on rows 18 and 19, below the exclamation mark, and the blank
        // columns between the letters.
        EXPECT_EQ(glyph, ' ') << "column " << column << " row " << row;
      }
    }
  }
  // Each letter fills its box: something on its top and bottom rows and in its outer columns.
  for (const int first : kLetterColumns) {
    const int last = first + kLetterWidth - 1;
    EXPECT_NE(Text(kLogoTop, first, last), std::string(kLetterWidth, ' ')) << "letter at " << first;
    EXPECT_NE(Text(kLogoBottom, first, last), std::string(kLetterWidth, ' '))
        << "letter at " << first;
    // Collects one character from each of the five logo rows, hence the comparison with five
    // spaces below.
    std::string leftColumn;
    std::string rightColumn;
    for (int row = kLogoTop; row <= kLogoBottom; ++row) {
      leftColumn += Text(row, first, first);
      rightColumn += Text(row, last, last);
    }
    EXPECT_NE(leftColumn, std::string(5, ' ')) << "letter at " << first;
    EXPECT_NE(rightColumn, std::string(5, ' ')) << "letter at " << first;
  }
}

TEST_F(TitlePicture, UsesOnlyItsColoursAndNeverBlinks) {
  const std::vector<int> foregrounds = {kBlack, kCyan, kLightGrey, kDarkGrey, kLightCyan, kWhite};
  for (int row = kTopRow; row <= kBottomRow; ++row) {
    for (int column = 1; column <= kLastColumn; ++column) {
      const std::uint8_t attribute = At(column, row).attribute;
      const auto where = "column " + std::to_string(column) + " row " + std::to_string(row);
      EXPECT_EQ(attribute & 0x80, 0) << where;
      // The shifted value still holds the blink bit, so only steady black and light grey
      // backgrounds pass.
      EXPECT_TRUE((attribute >> 4) == kBlack || (attribute >> 4) == kLightGrey) << where;
      EXPECT_NE(std::find(foregrounds.begin(), foregrounds.end(), attribute & 0x0F),
                foregrounds.end())
          << where;
      EXPECT_GE(At(column, row).character, 32) << where;
    }
  }
}

// The stream itself, byte by byte: each code with its operands, as the format reads them.
struct StreamCode {
  std::size_t offset;
  std::uint8_t code;
  std::vector<std::uint8_t> operands;
};

std::size_t OperandCount(std::uint8_t code) {
  if (code == 25) {
    return 1;
  }
  return code == 26 ? 2 : 0;
}

std::vector<StreamCode> ReadStream(std::span<const std::uint8_t> stream) {
  std::vector<StreamCode> codes;
  std::size_t next = 0;
  while (next < stream.size()) {
    const std::size_t offset = next++;
    // Takes no more operands than are left, so a last code that is cut short comes back with too
    // few and the caller can notice it: 'A', 26, 3 yields code 26 with one operand instead of two.
    // As next never passes the size, the subtraction can't wrap.
    const std::size_t count = std::min(OperandCount(stream[offset]), stream.size() - next);
    codes.push_back({offset,
                     stream[offset],
                     {stream.begin() + static_cast<std::ptrdiff_t>(next),
                      stream.begin() + static_cast<std::ptrdiff_t>(next + count)}});
    next += count;
  }
  return codes;
}

TEST(TitleImageStream, IsWellFormedAndSetsItsColoursFirst) {
  const std::span<const std::uint8_t> image = TitleImage();
  // One byte more than 32767 would turn negative in the 16-bit length, and the decoder would then
  // write nothing.
  ASSERT_LE(image.size(), std::size_t{std::numeric_limits<std::int16_t>::max()});
  bool foregroundSet = false;
  bool backgroundSet = false;
  for (const StreamCode& c : ReadStream(image)) {
    ASSERT_EQ(c.operands.size(), OperandCount(c.code))
        << "code " << int{c.code} << " at " << c.offset;
    const bool writes = c.code >= 32 || c.code == 25 || c.code == 26;
    if (writes) {
      // The attribute starts at 0, black on black, so anything written before both colours are set
      // would depend on that start value.
      EXPECT_TRUE(foregroundSet && backgroundSet) << "first write at " << c.offset;
    }
    foregroundSet = foregroundSet || c.code <= 15;
    backgroundSet = backgroundSet || (c.code >= 16 && c.code <= 23);
    if (c.code == 26) {
      // Index 1 is in range because the assertion above has already ended the test if a run lacked
      // an operand.
      EXPECT_GE(c.operands[1], 32) << "run of a control byte at " << c.offset;
    }
  }
}

TEST(TitleImageStream, WritesNothingPastRow23) {
  // A destination longer than the screen shows whether the stream reaches past it.
  std::vector<Cell> memory(ScreenBuffer::kColumns * 30, kUntouched);
  DecodeCrunchedScreen(TitleImage(), memory, TitleImageLength());
  // Rows count from 1, so row 24 starts at cell 80 * 23 = 1840. The memory goes on to the end of
  // row 30, so writes below the 25 rows of a real screen are kept and seen instead of being
  // dropped.
  const std::size_t row24 = ScreenBuffer::kColumns * 23;
  for (std::size_t i = row24; i < memory.size(); ++i) {
    ASSERT_EQ(memory[i], kUntouched) << "cell " << i;
  }
}

}  // namespace
}  // namespace tavix
