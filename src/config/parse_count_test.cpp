/*
 * Runs ParseCount over a table of accepted and a table of rejected texts, and checks
 * LowSixteenBits on a few values. Each text becomes its own test, with a name that NameOf spells
 * out from its characters.
 */
#include "config/parse_count.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavix {
namespace {

struct CountCase {
  std::string text;
  std::optional<std::int32_t> value;

  // Prints the text quoted and escaped, so that blanks and a tab can be seen in a failure message.
  friend void PrintTo(const CountCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
  }
};

// The case's text spelled out in characters a test name may hold, so each case keeps its name
// from build to build: "-$10" is Of_Minus_Dollar10. Never digits alone, which ctest would
// replace by the printed text.
std::string NameOf(const testing::TestParamInfo<CountCase>& instance) {
  const std::string& text = instance.param.text;
  if (text.empty()) {
    return "Of_Empty";
  }
  std::string name = "Of_";
  // For example "1.5" becomes Of_1_Point_5 and "  7" becomes Of_Blank_Blank_7. Two texts in one
  // suite must not end up with the same name.
  for (char c : text) {
    switch (c) {
      case ' ':
        name += "Blank_";
        break;
      case '\t':
        name += "Tab_";
        break;
      case '+':
        name += "Plus_";
        break;
      case '-':
        name += "Minus_";
        break;
      case '$':
        name += "Dollar";
        break;
      case '.':
        name += "_Point_";
        break;
      // Letters and digits stay as they are. A new case with some other sign needs its own branch
      // above, because googletest does not accept such characters in a test name.
      default:
        name += c;
    }
  }
  return name;
}

class ParseCountCases : public testing::TestWithParam<CountCase> {};

TEST_P(ParseCountCases, GivesTheValueOrFails) {
  EXPECT_EQ(ParseCount(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Covers both ends of the signed range. "$FFFFFFFF" is taken as the bits of -1, so a minus sign
// before it gives 1, and the long run of zeros before 42 shows that the value counts and not the
// number of digits.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseCountCases,
    testing::Values(CountCase{"12", 12}, CountCase{"  7", 7}, CountCase{"+12", 12},
                    CountCase{"-5", -5}, CountCase{"007", 7}, CountCase{"$1F", 31},
                    CountCase{"$a", 10}, CountCase{"0", 0}, CountCase{"-0", 0},
                    CountCase{"2147483647", 2147483647}, CountCase{"-2147483648", INT32_MIN},
                    CountCase{"$FFFFFFFF", -1}, CountCase{"-$FFFFFFFF", 1},
                    CountCase{"$80000000", INT32_MIN}, CountCase{"000000000000000000042", 42},
                    CountCase{"-$10", -16}),
    NameOf);

// Blanks are allowed only in front of the sign or the digits, and a tab does not count as a blank.
// "2147483648", "-2147483649" and "$100000000" each lie one past a limit.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ParseCountCases,
    testing::Values(CountCase{"", std::nullopt}, CountCase{"   ", std::nullopt},
                    CountCase{"12 ", std::nullopt}, CountCase{"1 2", std::nullopt},
                    CountCase{"abc", std::nullopt}, CountCase{"-", std::nullopt},
                    CountCase{"+", std::nullopt}, CountCase{"$", std::nullopt},
                    CountCase{"- 5", std::nullopt}, CountCase{"+-5", std::nullopt},
                    CountCase{"\t5", std::nullopt}, CountCase{"5x", std::nullopt},
                    CountCase{"2147483648", std::nullopt}, CountCase{"-2147483649", std::nullopt},
                    CountCase{"$100000000", std::nullopt}, CountCase{"$G", std::nullopt},
                    CountCase{"1.5", std::nullopt}),
    NameOf);

// 70000 loses 65536 and leaves 4464, and 65535 has all 16 low bits set, which reads as -1. The
// other two already fit and come back unchanged.
TEST(LowSixteenBits, KeepsTheLowHalfAsASignedNumber) {
  EXPECT_EQ(LowSixteenBits(70000), 4464);
  EXPECT_EQ(LowSixteenBits(65535), -1);
  EXPECT_EQ(LowSixteenBits(-2), -2);
  EXPECT_EQ(LowSixteenBits(999), 999);
}

}  // namespace
}  // namespace tavix
