/*
 * Checks the decoder of the crunched format cell by cell. A table case decodes its stream into an
 * 80 x 25 screen filled beforehand with a marker cell and compares it with a second marker screen
 * on which the expected runs are painted, so a missing write and a stray write fail alike. The
 * tests after the table cover a length larger than the source, and writes before or after the
 * destination, which guard cells on both sides catch.
 */
#include "title/crunched_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "title/cell_differences.h"

namespace tavix {
namespace {

constexpr std::size_t kScreenCells = 80 * 25;
// No stream in these tests stores this: byte 0 can only come from a run, and the attribute has a
// background and foreground no case uses.
constexpr Cell kUntouched{0x00, 0xAA};

struct CellRun {
  std::size_t first;
  std::size_t count;
  Cell cell;
};

struct DecodeCase {
  std::string name;
  std::vector<std::uint8_t> stream;
  // Cells that no run names are expected to keep kUntouched, so an empty list means that the
  // stream must write nothing.
  std::vector<CellRun> written;
  // The whole stream when not given.
  std::optional<std::int16_t> length = std::nullopt;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<Cell> UntouchedScreen() {
  return std::vector<Cell>(kScreenCells, kUntouched);
}

// Paints the runs in order, so a later run wins where two overlap. A run has to end within the
// 2000 cells, as the index is not checked.
std::vector<Cell> ScreenWith(const std::vector<CellRun>& runs) {
  std::vector<Cell> screen = UntouchedScreen();
  for (const CellRun& run : runs) {
    for (std::size_t i = run.first; i < run.first + run.count; ++i) {
      screen[i] = run.cell;
    }
  }
  return screen;
}

class DecodeCrunchedScreenCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCrunchedScreenCases, WritesExactlyTheseCells) {
  const DecodeCase& c = GetParam();
  std::vector<Cell> screen = UntouchedScreen();
  DecodeCrunchedScreen(c.stream, screen,
                       c.length.value_or(static_cast<std::int16_t>(c.stream.size())));
  EXPECT_EQ(CellDifferences(screen, ScreenWith(c.written)), "");
}

constexpr std::uint8_t kDoubleLine = 205;
constexpr std::uint8_t kSingleLine = 196;

// In an attribute, bit 7 is blink, bits 4-6 the background and bits 0-3 the foreground. In the
// blink case 27 and 12 give 0x8C, 20 changes the background alone for 0xCC, 9 gives 0xC9, and the
// second 27 clears bit 7 and leaves 0x49. In the row-start case the run fills cells 0-99 and 24
// then goes to cell 80, so the two b's replace a's already written.
INSTANTIATE_TEST_SUITE_P(
    Streams, DecodeCrunchedScreenCases,
    testing::Values(
        DecodeCase{"LengthZeroWritesNothing", {15, 16, 'A'}, {}, 0},
        DecodeCase{"NegativeLengthWritesNothing", {15, 16, 'A'}, {}, -1},
        DecodeCase{"CharacterWhiteOnBlack", {15, 16, 'A'}, {{0, 1, {'A', 0x0F}}}},
        DecodeCase{"AttributeStartsAtZero", {'A'}, {{0, 1, {'A', 0x00}}}},
        DecodeCase{"OneSpace", {25, 0}, {{0, 1, {' ', 0x00}}}},
        DecodeCase{"FiveCopies", {26, 4, kDoubleLine}, {{0, 5, {kDoubleLine, 0x00}}}},
        DecodeCase{"LongestRunGoesOnOverThreeRowsIntoAFourth",
                   {26, 255, kSingleLine},
                   {{0, 256, {kSingleLine, 0x00}}}},
        DecodeCase{
            "LongestSpaceRun", {3, 25, 255, 'x'}, {{0, 256, {' ', 0x03}}, {256, 1, {'x', 0x03}}}},
        DecodeCase{
            "ColourCodesChangeOnlyTheirHalf",
            {23, 14, 'a', 16, 'b', 0, 'c', 19, 'd'},
            {{0, 1, {'a', 0x7E}}, {1, 1, {'b', 0x0E}}, {2, 1, {'c', 0x00}}, {3, 1, {'d', 0x30}}}},
        DecodeCase{
            "BlinkSurvivesColourCodesAndTogglesOff",
            {27, 12, 'X', 20, 'Y', 9, 'Z', 27, 'W'},
            {{0, 1, {'X', 0x8C}}, {1, 1, {'Y', 0xCC}}, {2, 1, {'Z', 0xC9}}, {3, 1, {'W', 0x49}}}},
        DecodeCase{
            "CodesWithoutMeaningTakeOneByteAndChangeNothing",
            {14, 28, 'A', 29, 'B', 30, 'C', 31, 'D'},
            {{0, 1, {'A', 0x0E}}, {1, 1, {'B', 0x0E}}, {2, 1, {'C', 0x0E}}, {3, 1, {'D', 0x0E}}}},
        DecodeCase{"NextRowCountsFromTheRowStartNotFromWhereWritingStopped",
                   {26, 99, 'a', 24, 'b', 'b'},
                   {{0, 100, {'a', 0x00}}, {80, 2, {'b', 0x00}}}},
        DecodeCase{"EveryNextRowMovesEightyCellsDown",
                   {'a', 'b', 24, 24, 'c'},
                   {{0, 1, {'a', 0x00}}, {1, 1, {'b', 0x00}}, {160, 1, {'c', 0x00}}}},
        DecodeCase{"SpaceRunWithoutItsCountIsDropped", {'A', 25}, {{0, 1, {'A', 0x00}}}},
        DecodeCase{"CharacterRunWithoutItsCharacterIsDropped", {'A', 26, 3}, {{0, 1, {'A', 0x00}}}},
        DecodeCase{"OperandsPastTheLengthAreNotRead", {'A', 26, 3, 'x'}, {{0, 1, {'A', 0x00}}}, 3},
        DecodeCase{"BytesPastTheLengthAreNotRead",
                   {'A', 'B', 'C'},
                   {{0, 1, {'A', 0x00}}, {1, 1, {'B', 0x00}}},
                   2}),
    [](const testing::TestParamInfo<DecodeCase>& testCase) { return testCase.param.name; });

TEST(DecodeCrunchedScreen, ReadsNothingPastTheEndOfTheSource) {
  // The bytes after the source would fill the screen if they were read.
  const std::array<std::uint8_t, 4> memory = {'A', 26, 255, '!'};
  std::vector<Cell> screen = UntouchedScreen();
  DecodeCrunchedScreen(std::span(memory).first(1), screen, 4);
  EXPECT_EQ(CellDifferences(screen, ScreenWith({{0, 1, {'A', 0x00}}})), "");
}

// A destination inside guard cells: whatever the stream says, the guards must stay as they are.
class GuardedDestination : public testing::Test {
 protected:
  // Wider than the longest single run of 256 cells, so such a run starting right behind the
  // destination would still land in memory the test owns.
  static constexpr std::size_t kGuard = 300;

  // Refills guards and destination alike, so one trial leaves nothing for the next. A span from an
  // earlier call must not be used afterwards, as assign may move the cells.
  std::span<Cell> Destination(std::size_t size) {
    memory_.assign(kGuard + size + kGuard, kUntouched);
    return std::span(memory_).subspan(kGuard, size);
  }

  bool GuardsUntouched() const {
    const auto untouched = [](const Cell& cell) { return cell == kUntouched; };
    return std::all_of(memory_.begin(), memory_.begin() + kGuard, untouched) &&
           std::all_of(memory_.end() - kGuard, memory_.end(), untouched);
  }

  std::vector<Cell> memory_;
};

TEST_F(GuardedDestination, CellsPastTheLastOneAreDropped) {
  const std::span<Cell> destination = Destination(4);
  // Of the ten x's four fit. The row advances then move to cell 80 and on to 240, so y, the 201
  // spaces and z fall past the end and are dropped.
  const std::vector<std::uint8_t> stream = {15, 26, 9, 'x', 24, 'y', 24, 24, 25, 200, 'z'};
  DecodeCrunchedScreen(stream, destination, static_cast<std::int16_t>(stream.size()));
  EXPECT_EQ(CellDifferences(destination, std::vector<Cell>(4, Cell{'x', 0x0F})), "");
  EXPECT_TRUE(GuardsUntouched());
}

TEST_F(GuardedDestination, ArbitraryStreamsStayInsideTheDestination) {
  // The fixed seed repeats the same streams on every run with the same standard library, so a
  // reported trial can be reproduced.
  std::mt19937 random(20250101);
  std::uniform_int_distribution<int> byteValue(0, 255);
  std::uniform_int_distribution<int> smallByte(0, 31);
  std::uniform_int_distribution<std::size_t> size(0, 200);
  for (int trial = 0; trial < 2000; ++trial) {
    std::vector<std::uint8_t> stream(size(random));
    for (std::uint8_t& byte : stream) {
      // Mostly codes, so that runs and row advances are frequent.
      byte = static_cast<std::uint8_t>(trial % 2 == 0 ? smallByte(random) : byteValue(random));
    }
    const std::span<Cell> destination = Destination(size(random));
    // The length runs five bytes past the stream, so the end of the source has to stop the
    // reading. Both sizes may be 0, which allows empty streams and empty destinations.
    DecodeCrunchedScreen(stream, destination, static_cast<std::int16_t>(stream.size() + 5));
    ASSERT_TRUE(GuardsUntouched()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tavix
