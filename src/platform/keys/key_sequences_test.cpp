/*
 * Checks how patterns expand into literal sequences and which meaning a lookup returns. Each test
 * builds a small table from its own rows, leaving the built-in rows out, and asks Find about exact
 * bytes. Near misses are tried as well as matches.
 */
#include "platform/keys/key_sequences.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace tavix {
namespace {

enum class Fits { kNone, kStart, kWhole };

// The meaning is looked at first, so a whole sequence that could also grow still counts as whole.
Fits FitOf(const KeySequences::Found& found) {
  if (found.meaning) {
    return Fits::kWhole;
  }
  return found.canGrow ? Fits::kStart : Fits::kNone;
}

// Each pattern on its own, so that what its stand-ins allow shows apart from the other rows.
TEST(KeySequences, StandInsExpandToTheirFormsOnly) {
  // The parameter runs from 1 to 16 without leading zeros, so 0, 05 and 17 fit nothing, while "1;"
  // still starts "1;1" to "1;16".
  const struct {
    std::string_view pattern;
    std::string_view bytes;
    Fits fit;
  } kCases[] = {
      {"\x1b[*A", "\x1b[1;", Fits::kStart},   {"\x1b[*A", "\x1b[1;17A", Fits::kNone},
      {"\x1b[*A", "\x1b[1;0A", Fits::kNone},  {"\x1b[*A", "\x1b[05A", Fits::kNone},
      {"\x1b[*A", "\x1b[A", Fits::kWhole},    {"\x1b[*A", "\x1b[16A", Fits::kWhole},
      {"\x1b[*A", "\x1b[0", Fits::kNone},     {"\x1b[+P", "\x1b[P", Fits::kNone},
      {"\x1b[+P", "\x1b[1;1P", Fits::kWhole}, {"\x1b[3#", "\x1b[3;", Fits::kStart},
      {"\x1b[3#", "\x1b[3;5", Fits::kStart},  {"\x1b[3#", "\x1b[3;5^", Fits::kNone},
      {"\x1b[3#", "\x1b[3%", Fits::kNone},    {"\x1b[3#", "\x1b[3;16~", Fits::kWhole},
      {"\x1b[3#", "\x1b[3", Fits::kStart},    {"\x1b[3#", "\x1b[3@", Fits::kWhole},
  };
  for (const auto& c : kCases) {
    const std::array rows = {SequenceRow{c.pattern, Named(NamedKey::kF1)}};
    EXPECT_EQ(FitOf(KeySequences({}, rows).Find(c.bytes)), c.fit)
        << testing::PrintToString(c.pattern) << " " << testing::PrintToString(c.bytes);
  }
}

// xterm's modifier parameter is 1 plus the bits, added to those the row stands for.
TEST(KeySequences, ModifierFormsCarryTheirBits) {
  // Bits are merged by OR: parameter 16 gives 15, which already holds the row's own Shift, so the
  // result stays 15.
  const std::array rows = {SequenceRow{"\x1b[2#", Named(NamedKey::kInsertKey, kShiftBit)}};
  const KeySequences sequences({}, rows);
  const struct {
    std::string_view bytes;
    unsigned bits;
  } kCases[] = {{"\x1b[2~", kShiftBit},
                {"\x1b[2;5~", kShiftBit | kCtrlBit},
                {"\x1b[2;3~", kShiftBit | kAltBit},
                {"\x1b[2^", kShiftBit | kCtrlBit},
                {"\x1b[2;16~", 15}};
  for (const auto& c : kCases) {
    EXPECT_EQ(sequences.Find(c.bytes).meaning, Named(NamedKey::kInsertKey, c.bits))
        << testing::PrintToString(c.bytes);
  }
}

// Of two names for one sequence the first stays: the terminal's own, then the earlier row.
TEST(KeySequences, TheFirstNameOfASequenceWins) {
  // The star also expands to "5", so the first row already yields the second row's bytes, with
  // bits 5 - 1 = 4, which is Ctrl.
  const std::array rows = {SequenceRow{"\x1b[*H", Named(NamedKey::kHomeKey)},
                           SequenceRow{"\x1b[5H", Named(NamedKey::kF5)}};
  const std::array own = {TerminalKeyString{"\x1b[H", Named(NamedKey::kEndKey)}};
  EXPECT_EQ(KeySequences({}, rows).Find("\x1b[5H").meaning, Named(NamedKey::kHomeKey, kCtrlBit));
  EXPECT_EQ(KeySequences(own, rows).Find("\x1b[H").meaning, Named(NamedKey::kEndKey));
  // The terminal's own string displaces only the exact bytes it names; the row's other forms
  // remain.
  EXPECT_EQ(KeySequences(own, rows).Find("\x1b[2H").meaning, Named(NamedKey::kHomeKey, kShiftBit));
}

}  // namespace
}  // namespace tavix
